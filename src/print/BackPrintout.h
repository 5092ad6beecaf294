// Printing of the view shown: the results page by page, any other view on one page.
#pragma once
#include <QFont>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace dalvora {

class PrintedView;
class ResultsPages;
class SheetPages;
enum class ViewMode;

// One print job of the view shown. Created for each print command; reads the
// view again when the pages are planned and at each page.
class BackPrintout {
 public:
  static constexpr int kFirstPage = 1;
  static constexpr int kLastPage = 9999;

  explicit BackPrintout(PrintedView& back);
  ~BackPrintout();

  static QString Title() { return QStringLiteral("Dalvora"); }
  // The results are printed in the Mincho face at a document size.
  static QFont ResultsFont();

  // The page range the print dialog offers, 1 to 9999, also set as the
  // printer's chosen range.
  static void GetDialogInfo(QPrintDialog& dialog, QPrinter& printer);
  // Plans the pages for the printer's page size and resolution.
  void SetPrintParams(QPrinter& printer);
  bool HasPage(int page) const { return page >= 1 && page <= pageCount_; }
  // Paints one page with the painter at the printer's device units.
  void PrintPage(QPainter& painter, int page);

  int PageCount() const { return pageCount_; }
  int LinesPerPage() const { return linesPerPage_; }
  int LineHeight() const { return lineHeight_; }
  // The band at the foot of a results page that holds the file name and the
  // page number, in device units.
  int FooterHeight() const { return footerHeight_; }
  // Device units per screen pixel of the sheet's page; 0 outside the sheet view.
  double SheetScale() const;
  // The results line (from 1) that opens a page; 0 outside the results view.
  int FirstLineOfPage(int page) const;

 private:
  void PlanResults(QPrinter& printer);
  void PrintResultsPage(QPainter& painter, int page);
  void PrintScaledView(QPainter& painter);

  ViewMode View() const;

  PrintedView& back_;
  QPrinter* printer_ = nullptr;
  QSize page_;  // the printable area in device units
  std::unique_ptr<ResultsPages> results_;
  std::unique_ptr<SheetPages> sheet_;
  int pageCount_ = 0;
  int linesPerPage_ = 1;
  int lineHeight_ = 1;
  int footerHeight_ = 0;
};

// The printer of the run: made at the first print command, kept with its
// choices until the window goes.
QPrinter& KeptPrinter(PrintedView& back);

// cmd::Print: the print dialog, then the pages of the view shown. False
// when nothing was printed.
bool PrintCurrentView(QWidget* parent, PrintedView& back);

// The pages of the view shown, straight to the printer as it is set up (the
// chosen page range, order and copies are honoured). False when no page was
// sent: nothing to print, nothing in the range, the printer would not start,
// or beforePage (told each page number before it is painted) said stop.
bool PrintCurrentViewTo(QPrinter& printer, PrintedView& back,
                        const std::function<bool(int page)>& beforePage = {});

}  // namespace dalvora
