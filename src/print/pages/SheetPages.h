// The sheet on paper: the used part only (labels and the cells that hold
// text), with its texts at least 8 pt, over several pages when it is large.
#pragma once
#include <QSize>
#include <QString>
#include <string>
#include <vector>

class QPainter;
class QPaintDevice;

namespace dalvora {

class Workbook;

// The end of a cell's text that fits a column: at most width / a - 2 bytes,
// never starting inside a double-byte character. The sheet on the screen and
// on paper cut alike.
std::string ShownCellText(const char* text, int columnWidth, int averageCharWidth);

class SheetPages {
 public:
  static constexpr double kMinPointSize = 8;
  static constexpr int kTextPixels = 13;  // the sheet's face on the screen

  SheetPages(const Workbook& wb, const QString& name);

  // Plans the pages for a printable area of `page` device units.
  void Plan(const QPaintDevice& device, QSize page);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // Device units per pixel of the sheet on the screen.
  double Scale() const { return scale_; }
  int LastUsedColumn() const { return lastCol_; }
  int LastUsedRow() const { return lastRow_; }
  void Paint(QPainter& painter, int page) const;

 private:
  struct Page {
    int FirstCol, LastCol, FirstRow, LastRow;  // the block besides the labels
  };
  int Width(int c1, int c2) const;  // sheet pixels of columns c1..c2

  const Workbook& wb_;
  QString name_;
  int lastCol_ = -1, lastRow_ = -1;
  QSize page_;
  double dpi_ = 72;
  double scale_ = 1;
  double footer_ = 0;
  std::vector<Page> pages_;
};

}  // namespace dalvora
