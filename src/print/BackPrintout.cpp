#include "print/BackPrintout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "model/Workbook.h"
#include "print/PrintAbortDialog.h"
#include "ui/BackWindow.h"
#include "ui/SheetWindow.h"
#include "ui/UiText.h"

namespace dalvora {

namespace {

constexpr int kResultsPointSize = 10;

// Lays one results line out across the page width: tabs every eight 'x'
// widths as on the screen, breaking at words and, for a word wider than the
// page, anywhere, so that no text runs off the paper's side.
int LayOut(QTextLayout& layout, const QFontMetrics& metrics, int width) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTabStopDistance(8 * metrics.horizontalAdvance(QLatin1Char('x')));
  layout.setTextOption(option);
  layout.beginLayout();
  int rows = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    ++rows;
  }
  layout.endLayout();
  return std::max(1, rows);
}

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

JobResult RunJob(QPrinter& printer, BackWindow& back, const std::function<bool(int)>& beforePage) {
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

BackPrintout::BackPrintout(BackWindow& back) : back_(back) {
  // The text is taken now: the page count cannot change while pages go out.
  QString text = FromCp932(back.Book().Results.View());
  text.remove(QLatin1Char('\r'));
  QStringList parts = text.split(QLatin1Char('\n'));
  // After the last line end there is only an empty remainder; anything else
  // is a line that merely lacks its end, and it is printed too.
  if (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
  lines_.reserve(static_cast<size_t>(parts.size()));
  for (const QString& part : parts) lines_.push_back({part, 0, 1});
}

QFont BackPrintout::ResultsFont() {
  QFont font(QStringLiteral("ＭＳ明朝"));
  font.setPointSize(kResultsPointSize);
  font.setWeight(QFont::Normal);
  font.setStyleHint(QFont::Serif);
  return font;
}

void BackPrintout::GetDialogInfo(QPrintDialog& dialog, QPrinter& printer) {
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setMinMax(kFirstPage, kLastPage);
  printer.setFromTo(kFirstPage, kLastPage);
}

void BackPrintout::SetPrintParams(QPrinter& printer) {
  printer_ = &printer;
  page_ = QSize(printer.width(), printer.height());
  if (back_.ViewMode() == kResultView) {
    PlanResults(printer);
  } else {
    pageCount_ = 1;
  }
}

void BackPrintout::PlanResults(QPrinter& printer) {
  const QFont font = ResultsFont();
  const QFontMetrics metrics(font, &printer);
  lineHeight_ = std::max(1, metrics.lineSpacing());
  linesPerPage_ = std::max(1, page_.height() / lineHeight_);
  // Pages are cut by printed rows, so a line that wraps pushes the rest on
  // rather than losing lines at the foot of the page.
  rows_ = 0;
  for (Line& line : lines_) {
    QTextLayout layout(line.Text, font, &printer);
    line.FirstRow = rows_;
    line.Rows = LayOut(layout, metrics, std::max(1, page_.width()));
    rows_ += line.Rows;
  }
  pageCount_ = rows_ / linesPerPage_ + (rows_ % linesPerPage_ != 0 ? 1 : 0);
}

int BackPrintout::FirstLineOfPage(int page) const {
  if (back_.ViewMode() != kResultView || !HasPage(page)) return 0;
  const int row = (page - 1) * linesPerPage_;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (row < lines_[i].FirstRow + lines_[i].Rows) return static_cast<int>(i) + 1;
  return 0;
}

void BackPrintout::PrintPage(QPainter& painter, int page) {
  if (!HasPage(page)) return;
  if (back_.ViewMode() == kResultView) {
    PrintResultsPage(painter, page);
  } else {
    PrintScaledView(painter);
  }
}

void BackPrintout::PrintResultsPage(QPainter& painter, int page) {
  if (!printer_) return;
  const int firstRow = (page - 1) * linesPerPage_;
  const int endRow = firstRow + linesPerPage_;
  const QFont font = ResultsFont();
  const QFontMetrics metrics(font, printer_);
  painter.save();
  painter.setPen(Qt::black);
  for (const Line& line : lines_) {
    if (line.FirstRow + line.Rows <= firstRow) continue;
    if (line.FirstRow >= endRow) break;
    QTextLayout layout(line.Text, font, printer_);
    LayOut(layout, metrics, std::max(1, page_.width()));
    for (int i = 0; i < layout.lineCount(); ++i) {
      const int row = line.FirstRow + i;
      if (row < firstRow || row >= endRow) continue;
      layout.lineAt(i).draw(&painter, QPointF(0, (row - firstRow) * lineHeight_));
    }
  }
  painter.restore();
}

void BackPrintout::PrintScaledView(QPainter& painter) {
  // The window's client area fills the page as far as its proportions allow,
  // from the top left corner, and nothing is drawn outside it.
  const int w = std::max(1, back_.width());
  const int h = std::max(1, back_.height());
  const double scale = std::min(static_cast<double>(page_.width()) / w, static_cast<double>(page_.height()) / h);
  if (scale <= 0) return;
  painter.save();
  painter.scale(scale, scale);
  painter.setClipRect(QRect(0, 0, w, h));
  const QRect logicalPage(0, 0, static_cast<int>(std::ceil(page_.width() / scale)),
                          static_cast<int>(std::ceil(page_.height() / scale)));
  if (back_.ViewMode() == kSheetView) {
    // Texts only, all in black: no grid, no selection, no headers.
    SheetWindow::DrawCellTexts(painter, back_.Book(),
                               {logicalPage.left(), logicalPage.top(), logicalPage.right() + 1,
                                logicalPage.bottom() + 1},
                               true);
  } else {
    // The graph is laid out for the size it has on the screen, so that the
    // page shows the picture the user sees.
    QWidget* view = back_.ActiveView();
    QSize size = view->size();
    if (size.isEmpty()) size = QSize(w, std::max(1, h - BackWindow::kStripHeight));
    // Texts drawn in the painter's own font get the window's font at its
    // screen size: a size in points would grow with the printer's resolution
    // on top of the scaling.
    QFont font = view->font();
    if (font.pixelSize() <= 0)
      font.setPixelSize(std::max(1, qRound(font.pointSizeF() * view->logicalDpiY() / 72.0)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    back_.PaintGraphView(painter, size);
  }
  painter.restore();
}

// ------------------------------------------------------------------ command

QPrinter& KeptPrinter(BackWindow& back) {
  for (QObject* child : back.children())
    if (auto* holder = dynamic_cast<PrinterHolder*>(child)) return holder->Printer;
  return (new PrinterHolder(&back))->Printer;
}

bool PrintCurrentViewTo(QPrinter& printer, BackWindow& back, const std::function<bool(int)>& beforePage) {
  return RunJob(printer, back, beforePage) == JobResult::Printed;
}

bool PrintCurrentView(QWidget* parent, BackWindow& back) {
  QPrinter& printer = KeptPrinter(back);
  QPrintDialog dialog(&printer, parent);
  BackPrintout::GetDialogInfo(dialog, printer);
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
    back.HostSeam().Tell("印刷を始められませんでした。プリンタの設定か出力ファイルの名前を確かめてください。");
  return result == JobResult::Printed;
}

}  // namespace dalvora
