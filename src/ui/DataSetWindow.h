// The two-factor design: a 6 x 6 grid of levels and columns.
#pragma once
#include <QWidget>

class QPainter;

namespace dalvora {

class DataSetDialog;
class Host;
class Workbook;

class DataSetWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCellWidth = 85;
  static constexpr int kCellHeight = 48;

  DataSetWindow(Workbook& wb, Host& host, QWidget* parent = nullptr);
  // Paints the view into any device of the given size (screen, clipboard, printer).
  void PaintTo(QPainter& painter, const QSize& size);
  // Repaints the whole grid from the workbook.
  void RedrawGrid();
  // The text of a cell (a, k = 0 for the headers) as the grid shows it; empty
  // where the cell shows none.
  QString CellText(int a, int k) const;
  // Where a cell's text goes.
  static QRect CellTextRect(int a, int k);
  // The text of the cell under a point when the cell cannot show it whole in
  // its font (a tooltip then shows it); empty otherwise.
  QString CutText(const QPoint& at) const;

 signals:
  // A column choice or a level name changed the design.
  void Edited();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ClickAt(int x, int y);
  void NameLevel(char (&name)[100]);  // a level name field of the workbook
  void ChooseColumn(int a, int k);

  Workbook& wb_;
  Host& host_;
  DataSetDialog* columnChoice_;
};

}  // namespace dalvora
