#include "print/BackPrintout.h"

#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "model/Workbook.h"
#include <QWidget>

#include "model/Host.h"
#include "print/PrintAbortDialog.h"
#include "print/PrintedView.h"
#include "print/pages/ResultsPages.h"
#include "print/pages/SheetPages.h"

namespace dalvora {

namespace {

// The printer lives as a child of the window, so that it goes with it. At
// the printer's own resolution the results' line height is not rounded to
// screen pixels.
class PrinterHolder : public QObject {
 public:
  explicit PrinterHolder(QObject* parent) : QObject(parent) {}
  QPrinter Printer{QPrinter::HighResolution};
};

enum class JobResult { Printed, NothingToPrint, PrinterFailed, Cancelled };

// The pages of the chosen range that exist, in the chosen order.
std::vector<int> PagesToPrint(const QPrinter& printer, int pageCount) {
  std::vector<int> pages;
  const bool ranged = printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty();
  for (int page = 1; page <= pageCount; ++page)
    if (!ranged || printer.pageRanges().contains(page)) pages.push_back(page);
  if (printer.pageOrder() == QPrinter::LastPageFirst) std::reverse(pages.begin(), pages.end());
  return pages;
}

JobResult RunJob(QPrinter& printer, PrintedView& back, const std::function<bool(int)>& beforePage) {
  BackPrintout printout(back);
  printout.SetPrintParams(printer);
  const std::vector<int> pages = PagesToPrint(printer, printout.PageCount());
  // Nothing is begun for no page: a begun job always sends at least one sheet.
  if (pages.empty()) return JobResult::NothingToPrint;
  printer.setDocName(BackPrintout::Title());
  QPainter painter;
  if (!painter.begin(&printer)) return JobResult::PrinterFailed;
  // A printer driver that makes copies itself gets the pages once.
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  const bool collate = printer.collateCopies();
  bool first = true;
  auto send = [&](int page) {
    if (beforePage && !beforePage(page)) return false;
    if (!first) printer.newPage();
    first = false;
    printout.PrintPage(painter, page);
    return true;
  };
  bool sent = true;
  if (collate) {
    for (int copy = 0; sent && copy < copies; ++copy)
      for (size_t i = 0; sent && i < pages.size(); ++i) sent = send(pages[i]);
  } else {
    for (size_t i = 0; sent && i < pages.size(); ++i)
      for (int copy = 0; sent && copy < copies; ++copy) sent = send(pages[i]);
  }
  if (!sent) printer.abort();
  if (painter.isActive()) painter.end();
  return sent ? JobResult::Printed : JobResult::Cancelled;
}

}  // namespace

// ------------------------------------------------------------------ printout

BackPrintout::BackPrintout(PrintedView& back)
    // The text is taken now: the page count cannot change while pages go out.
    : back_(back),
      results_(std::make_unique<ResultsPages>(back.PrintedBook().Results.View(), ReportName(back.PrintedBook().FileName))) {}

ViewMode BackPrintout::View() const { return back_.PrintedBook().View; }

BackPrintout::~BackPrintout() = default;

QFont BackPrintout::ResultsFont() { return ResultsPages::Font(); }

void BackPrintout::GetDialogInfo(QPrintDialog& dialog, QPrinter& printer) {
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setMinMax(kFirstPage, kLastPage);
  printer.setFromTo(kFirstPage, kLastPage);
}

void BackPrintout::SetPrintParams(QPrinter& printer) {
  printer_ = &printer;
  page_ = QSize(printer.width(), printer.height());
  if (View() == ViewMode::Result) {
    PlanResults(printer);
  } else if (View() == ViewMode::Sheet) {
    sheet_ = std::make_unique<SheetPages>(back_.PrintedBook(), ReportName(back_.PrintedBook().FileName));
    sheet_->Plan(printer, page_);
    pageCount_ = sheet_->PageCount();
  } else {
    pageCount_ = 1;
  }
}

void BackPrintout::PlanResults(QPrinter& printer) {
  results_->Plan(printer, page_);
  lineHeight_ = std::max(1, qRound(results_->LineHeight()));
  footerHeight_ = qRound(results_->FooterHeight());
  linesPerPage_ = results_->LinesPerPage();
  pageCount_ = results_->PageCount();
}

double BackPrintout::SheetScale() const { return View() == ViewMode::Sheet && sheet_ ? sheet_->Scale() : 0; }

int BackPrintout::FirstLineOfPage(int page) const {
  if (View() != ViewMode::Result || !HasPage(page)) return 0;
  return results_->FirstLineOfPage(page);
}

void BackPrintout::PrintPage(QPainter& painter, int page) {
  if (!HasPage(page)) return;
  if (View() == ViewMode::Result) {
    PrintResultsPage(painter, page);
  } else if (View() == ViewMode::Sheet && sheet_) {
    sheet_->Paint(painter, page);
  } else {
    PrintScaledView(painter);
  }
}

void BackPrintout::PrintResultsPage(QPainter& painter, int page) {
  if (!printer_) return;
  results_->Paint(painter, page);
}

void BackPrintout::PrintScaledView(QPainter& painter) {
  // A graph or the two-factor grid: the window's client area fills the page
  // as far as its proportions allow, from the top left corner, and nothing is
  // drawn outside it.
  const int w = std::max(1, back_.PrintedWindow().width());
  const int h = std::max(1, back_.PrintedWindow().height());
  const double scale = std::min(static_cast<double>(page_.width()) / w, static_cast<double>(page_.height()) / h);
  if (scale <= 0) return;
  painter.save();
  painter.scale(scale, scale);
  painter.setClipRect(QRect(0, 0, w, h));
  // The graph is laid out for the size it has on the screen, so that the
  // page shows the picture the user sees.
  QWidget* view = back_.PrintedViewWidget();
  QSize size = view->size();
  if (size.isEmpty()) size = QSize(w, std::max(1, h - back_.PrintedStripHeight()));
  // Texts drawn in the painter's own font get the window's font at its
  // screen size: a size in points would grow with the printer's resolution
  // on top of the scaling.
  QFont font = view->font();
  if (font.pixelSize() <= 0)
    font.setPixelSize(std::max(1, qRound(font.pointSizeF() * view->logicalDpiY() / 72.0)));
  painter.setFont(font);
  painter.setPen(Qt::black);
  back_.PaintPrintedView(painter, size);
  painter.restore();
}

// ------------------------------------------------------------------ command

QPrinter& KeptPrinter(PrintedView& back) {
  QWidget& window = back.PrintedWindow();
  for (QObject* child : window.children())
    if (auto* holder = dynamic_cast<PrinterHolder*>(child)) return holder->Printer;
  return (new PrinterHolder(&window))->Printer;
}

bool PrintCurrentViewTo(QPrinter& printer, PrintedView& back, const std::function<bool(int)>& beforePage) {
  return RunJob(printer, back, beforePage) == JobResult::Printed;
}

bool PrintCurrentView(QWidget* parent, PrintedView& back) {
  QPrinter& printer = KeptPrinter(back);
  QPrintDialog dialog(&printer, parent);
  BackPrintout::GetDialogInfo(dialog, printer);
  // Printing to a file proposes the workbook's name where its other files
  // go, not Qt's print.pdf in the folder the program was started from.
  if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")); file && printer.outputFileName().isEmpty())
    file->setText(back.ProposedPrintFile());
  if (dialog.exec() != QDialog::Accepted) return false;
  // A file stands where a printer's port would be.
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
  const QString name = toFile ? QStringLiteral("PDF") : printer.printerName();
  QString port = toFile ? printer.outputFileName() : QPrinterInfo::printerInfo(name).location();
  if (port.isEmpty()) port = name;
  PrintAbortDialog progress(parent, BackPrintout::Title(), name, port);
  const JobResult result = RunJob(printer, back, [&](int page) { return progress.SetPage(page); });
  progress.hide();
  if (result == JobResult::PrinterFailed)
    back.PrintedHost().Tell("印刷を始められませんでした。プリンタの設定か出力ファイルの名前を確かめてください。");
  return result == JobResult::Printed;
}

}  // namespace dalvora
