// The results as printed pages: every line at the screen's tab stops, in the
// Mincho face, with the file name and page number at the foot. Painted the
// same on a printer and on a PDF file, at any resolution.
#pragma once
#include <QFont>
#include <QSize>
#include <QString>
#include <string_view>
#include <vector>

#include "model/ReportLayout.h"

class QPaintDevice;
class QPainter;

namespace dalvora {

class ResultsPages {
 public:
  static constexpr double kPointSize = 10;
  static constexpr double kFooterPointSize = 8;

  // name is the workbook's file name, shown in the footer.
  ResultsPages(std::string_view cp932, const QString& name);

  static QFont Font(double pointSize = kPointSize);

  // Plans the pages for a printable area of `page` device units on `device`.
  void Plan(const QPaintDevice& device, QSize page);
  int PageCount() const { return pageCount_; }
  int LinesPerPage() const { return linesPerPage_; }
  // Device units; the pitch is a whole hundredth of an inch, so that pages
  // break at the same lines at 300, 600 and 1200 dpi.
  double LineHeight() const { return lineHeight_; }
  double FooterHeight() const { return footerHeight_; }
  double ColumnWidth() const { return columnWidth_; }
  int Columns() const { return columns_; }
  // The results line (from 1) that opens a page; 0 for a page that is not there.
  int FirstLineOfPage(int page) const;
  QString Footer(int page) const;
  void Paint(QPainter& painter, int page) const;

 private:
  struct Row {
    int Line;  // from 0
    ReportLine Cells;
  };

  std::vector<ReportLine> lines_;
  std::vector<Row> rows_;
  QString name_;
  QSize page_;
  double dpi_ = 72;
  double lineHeight_ = 1, footerHeight_ = 0, columnWidth_ = 1;
  int columns_ = 1, linesPerPage_ = 1, pageCount_ = 0;
};

// "plantgrowth.dlv" from a path; "新規" when there is none.
QString ReportName(const std::string& fileName);

}  // namespace dalvora
