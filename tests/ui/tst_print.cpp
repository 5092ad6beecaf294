// Printing to PDF: the results page by page, every other view on one page
// scaled to the paper, the print dialog and the printer kept for the run.
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "Sheet.h"
#include "UiTestSupport.h"
#include "model/CommandTable.h"
#include "model/Cp932.h"
#include "model/Workbook.h"
#include "print/BackPrintout.h"
#include "print/PrintAbortDialog.h"
#include "ui/BackWindow.h"
#include "ui/SheetGeometry.h"

using namespace dalvora;
using namespace dalvora::uitest;

namespace {

// In proportion this is wider than A4 in either orientation's portrait use below: the paper's
// width then sets the scale, and the landscape case resizes the window so that the height does.
constexpr int kWindowWidth = 900;
constexpr int kWindowHeight = 600;

// The old file is removed first; otherwise a PDF from an earlier run could satisfy a page count or
// spoil a check that nothing was written.
QString FreshPdf(const QString& name) {
  const QString path = OutputPath(name + QStringLiteral(".pdf"));
  QFile::remove(path);
  return path;
}

// A PDF printer without margins, so that a page picture starts at the paper's corner.
void SetUpPdf(QPrinter& printer, const QString& path, QPageLayout::Orientation orientation = QPageLayout::Portrait) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  // Set before anything is measured: line heights, page sizes and the sheet's scale are all worked
  // out in these dots.
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(orientation);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Pages as the file holds them: every page object, not the page tree.
int PdfPages(const QString& path) {
  QFile file(path);
  // A missing file counts as no pages, so tests that expect nothing to be printed can compare with
  // 0.
  if (!file.open(QIODevice::ReadOnly)) return 0;
  // The lookahead keeps "/Type /Pages", the node of the page tree, out of the count.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
  // Latin-1 gives one character per byte, so the binary parts of the file cannot upset the search.
  return static_cast<int>(QString::fromLatin1(file.readAll()).count(page));
}

// The poppler tools are optional: without them the tests skip the checks that need to read or draw
// a page.
bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // A program that cannot start or takes more than 20 seconds yields an empty string, which the
  // callers then see as missing text.
  if (!process.waitForFinished(20000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The page's footer: "plantgrowth.dlv — 1 / 3".
bool IsFooter(const QString& line) {
  // Anchored at the end of the line and blind to the name before the dash, so it fits a titled and
  // an untitled workbook alike. A printed line that ended in the same way would be dropped too.
  static const QRegularExpression footer(QStringLiteral(" — \\d+ / \\d+$"));
  return footer.match(line).hasMatch();
}

// The text lines of one page, empty ones and the footer left out.
QStringList PageLines(const QString& path, int page) {
  const QString n = QString::number(page);
  // The same number as first and last page limits the output to one page, and the final "-" sends
  // it to standard output. The layout option keeps texts of one printed row on one line, on which
  // the line counts rely.
  const QString text = Run(QStringLiteral("pdftotext"),
                           {QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-layout"), path,
                            QStringLiteral("-")});
  QStringList lines;
  // Lines are trimmed before they are compared, so indents are not checked; the form feed that
  // ends a page is no line of its own.
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty() && line.trimmed() != QStringLiteral("\f") && !IsFooter(line.trimmed()))
      lines << line.trimmed();
  return lines;
}

// One page as a picture; also kept beside the PDF for a look.
QImage RenderPage(const QString& path, int page, int dpi) {
  const QString n = QString::number(page);
  QString prefix = path;
  // Takes off ".pdf", so that "sheet.pdf" gives "sheet-page1.png" for page 1.
  prefix.chop(4);
  prefix += QStringLiteral("-page") + n;
  // With -singlefile the tool writes exactly prefix.png and adds no page number, so the name to
  // load is known beforehand.
  Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                   QStringLiteral("-singlefile"), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                   path, prefix});
  // If the tool wrote nothing the image is null, which the callers check before they measure it.
  return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The lowest and rightmost pixels that are not white.
QPoint InkExtent(const QImage& image) {
  // The two maxima are taken separately, so the point itself may be white: ink at (5, 90) and (80,
  // 7) gives (80, 90). A blank picture leaves (-1, -1).
  QPoint extent(-1, -1);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Rgb(image, x, y) != 0xFFFFFF) extent = QPoint(std::max(extent.x(), x), std::max(extent.y(), y));
  return extent;
}

QString NumberedLine(int n) { return QStringLiteral("line %1 ").arg(n, 3, 10, QLatin1Char('0')) + QStringLiteral("結果"); }

// Deals with the modal dialogs of a print command: the print dialog is
// accepted or cancelled as told, after its page range is noted; a message box
// is noted and closed; anything else is refused and counted.
class PrintDialogDriver : public QObject {
 public:
  PrintDialogDriver() {
    // A modal dialog runs its own event loop inside the print call, and the timer goes on firing
    // there. That is how Poll() can answer a dialog while the test is still waiting for the call
    // to return.
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &PrintDialogDriver::Poll);
    timer_.start();
  }
  bool AcceptPrint = true;
  int PrintDialogs = 0;
  // These hold what the latest print dialog showed, while the counters add up over the whole test.
  int MinPage = 0, MaxPage = 0, FromPage = 0, ToPage = 0;
  QString FileOffered;  // the name printing to a file would write
  QStringList Boxes;
  // Compared with 0 in cleanup(), so a dialog nobody planned for fails the test instead of hanging
  // it.
  int Unexpected = 0;
  bool StopPrinting = false;  // the abort dialog's button, when it shows
  int AbortDialogsSeen = 0;

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A dialog may already be modal but not yet shown; it is left for a later tick.
    if (!modal || !modal->isVisible()) return;
    // QPrintDialog and QMessageBox are QDialogs too, so the general branch has to stay last or it
    // would refuse them as unexpected.
    if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
      ++PrintDialogs;
      // The values are read before accept() or reject(), after which the dialog may be gone.
      MinPage = dialog->minPage();
      MaxPage = dialog->maxPage();
      FromPage = dialog->fromPage();
      ToPage = dialog->toPage();
      // Found by its object name inside Qt's dialog. If there is no such field, FileOffered keeps
      // its former value.
      if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) FileOffered = file->text();
      if (AcceptPrint) dialog->accept();
      else dialog->reject();
    } else if (auto* abort = qobject_cast<PrintAbortDialog*>(modal)) {
      // Counted at each tick on which the dialog is up, so one dialog that stays for three ticks
      // adds three.
      ++AbortDialogsSeen;
      // Unless told to stop, the driver leaves the dialog alone and the job runs on.
      if (StopPrinting) abort->findChild<QPushButton*>()->click();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      Boxes << box->text();
      box->reject();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      ++Unexpected;
      dialog->reject();
    }
  }
  QTimer timer_;
};

}  // namespace

// The usual path is to fill the workbook, show a view, set up a PDF printer and call
// PrintCurrentViewTo(). A separate BackPrintout with the same printer tells the planned pages, and
// the written file is then compared with that plan, by its page objects and, where poppler is
// installed, by its text or picture.
class PrintTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<BackWindow> back_;
  std::unique_ptr<PrintDialogDriver> driver_;
  Workbook& wb() { return back_->Book(); }

  // Fills the results with numbered lines, so that a line found on a page tells where it came
  // from. Without its line end the last line still has to count as one.
  void SetResults(int lines, bool lastLineEnded = true) {
    wb().Results.Clear();
    for (int n = 1; n <= lines; ++n) {
      // The results store holds CP932 bytes, not UTF-8, hence the conversion.
      std::string line = Utf8ToCp932(NumberedLine(n).toStdString());
      if (n < lines || lastLineEnded) line += "\r\n";
      wb().Results.Append(line);
    }
    // Printing takes the view that is current, so the results have to be shown first.
    back_->ShowView(ViewMode::Result);
  }

  // A page exactly tall enough for the given number of results lines.
  bool SetPageForLines(QPrinter& printer, int lines) {
    // Line and footer heights depend on the printer's resolution and are known only after
    // SetPrintParams(), so one printout measures and a second one checks the resulting page.
    BackPrintout probe(*back_);
    probe.SetPrintParams(printer);
    // The spare half line absorbs rounding when dots become points, yet is too small to hold
    // another line.
    const int height = lines * probe.LineHeight() + probe.LineHeight() / 2 + probe.FooterHeight();
    // There are 72 points to an inch: at 300 dots per inch, 2550 dots become 612 points.
    const double toPoints = 72.0 / printer.resolution();
    // The width stays as it was; the margins are 0, so the printer's width is that of the paper.
    // ExactMatch keeps Qt from replacing the odd size with a standard one close to it.
    printer.setPageSize(QPageSize(QSizeF(printer.width() * toPoints, height * toPoints), QPageSize::Point,
                                  QString(), QPageSize::ExactMatch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    BackPrintout check(*back_);
    check.SetPrintParams(printer);
    // False if the page holds another number of lines than asked for; the callers stop there,
    // since their expected page breaks would mean nothing.
    return check.LinesPerPage() == lines;
  }

 private slots:
  void initTestCase() { SetUpProgramFonts(); }

  void init() {
    // Created before the window and released after it, so that a dialog opened while the window
    // comes up or goes down is answered too.
    driver_ = std::make_unique<PrintDialogDriver>();
    back_ = std::make_unique<BackWindow>();
    back_->resize(kWindowWidth, kWindowHeight);
    back_->show();
    QVERIFY(QTest::qWaitForWindowExposed(back_.get()));
  }

  void cleanup() {
    // Checked here once for the whole test, before the driver and its counter are replaced.
    QCOMPARE(driver_->Unexpected, 0);
    back_.reset();
    driver_.reset();
  }

  void empty_results_send_no_page() {
    back_->ShowView(ViewMode::Result);
    const QString path = FreshPdf(QStringLiteral("results_empty"));
    QPrinter printer;
    SetUpPdf(printer, path);
    // The result is false when no page was sent, and no file may be left, not even one without
    // pages.
    QVERIFY(!PrintCurrentViewTo(printer, *back_));
    QVERIFY(!QFile::exists(path));
  }

  // A data file may store any bytes up to the buffer's end, with no line
  // feed at all: the view, the copy and the printout take them as they are.
  void any_stored_results_show_copy_and_print_data() {
    QTest::addColumn<QByteArray>("stored");
    QByteArray any;
    // 37 and 255 have no common factor, so 255 steps visit each value from 1 to 255 once: i = 0
    // gives 1, i = 1 gives 38, i = 7 gives 5. Zero cannot occur.
    for (int i = 0; i < 9999; ++i) any += char(1 + (i * 37) % 255);
    QTest::newRow("abc") << QByteArray("abc");
    QTest::newRow("9999 bytes, no line feed") << QByteArray(9999, 'x');
    QTest::newRow("9999 bytes of every value but NUL") << any;
  }

  void any_stored_results_show_copy_and_print() {
    QFETCH(QByteArray, stored);
    // Passed with its length, so the bytes need no terminator and are not scanned for one.
    wb().Results.SetText(std::string_view(stored.constData(), size_t(stored.size())));
    back_->ShowView(ViewMode::Result);
    QVERIFY(!back_->grab().toImage().isNull());
    QVERIFY(back_->HandleCommand(cmd::Copy));
    // Many of these bytes form no proper text, yet the copy has to put something on the clipboard.
    QVERIFY(!QApplication::clipboard()->text().isEmpty());
    const QString path = FreshPdf(QStringLiteral("results_stored"));
    QPrinter printer;
    SetUpPdf(printer, path);
    QVERIFY(PrintCurrentViewTo(printer, *back_));
    QVERIFY(PdfPages(path) >= 1);
    // Showing, copying and printing only read the results: the length is still that of the stored
    // bytes, 9999 included.
    QCOMPARE(wb().Results.Length(), int(stored.size()));
  }

  void results_are_cut_into_pages_of_whole_lines_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("lastLineEnded");
    QTest::addColumn<QList<int>>("firstLines");
    // With 60 lines to a page, 130 lines give pages of 60, 60 and 10.
    QTest::newRow("130 lines: 1, 61, 121") << 130 << true << QList<int>{1, 61, 121};
    // The exact fit is the edge case: no empty second page may follow.
    QTest::newRow("60 lines fill one page") << 60 << true << QList<int>{1};
    QTest::newRow("61 lines spill one") << 61 << true << QList<int>{1, 61};
    QTest::newRow("120 lines fill two") << 120 << true << QList<int>{1, 61};
    QTest::newRow("one line") << 1 << true << QList<int>{1};
    QTest::newRow("a last line without its end still prints") << 61 << false << QList<int>{1, 61};
  }

  void results_are_cut_into_pages_of_whole_lines() {
    QFETCH(int, lines);
    QFETCH(bool, lastLineEnded);
    QFETCH(QList<int>, firstLines);
    SetResults(lines, lastLineEnded);
    const QString path = FreshPdf(QStringLiteral("results_%1").arg(lines));
    QPrinter printer;
    SetUpPdf(printer, path);
    // Comes after SetUpPdf(), because the page height is worked out from the printer's resolution.
    QVERIFY(SetPageForLines(printer, 60));

    BackPrintout printout(*back_);
    printout.SetPrintParams(printer);
    QCOMPARE(printout.PageCount(), firstLines.size());
    for (int p = 1; p <= firstLines.size(); ++p) QCOMPARE(printout.FirstLineOfPage(p), firstLines[p - 1]);
    // The page after the last is refused, which is what ends a job whose range runs further.
    QVERIFY(!printout.HasPage(firstLines.size() + 1));

    QVERIFY(PrintCurrentViewTo(printer, *back_));
    QCOMPARE(PdfPages(path), firstLines.size());
    // Placed after the page counts, so those are checked even where the tool is missing.
    if (!HaveTool("pdftotext")) QSKIP("pdftotext (poppler-utils) is not installed");
    for (int p = 1; p <= firstLines.size(); ++p) {
      const QStringList text = PageLines(path, p);
      // firstLines counts from 0 and p from 1, so firstLines[p] is the start of the next page. For
      // 130 lines, page 1 ends at 61 - 1 = 60 and page 3 at 130.
      const int last = p < firstLines.size() ? firstLines[p] - 1 : lines;
      QCOMPARE(text.size(), last - firstLines[p - 1] + 1);
      QCOMPARE(text.front(), NumberedLine(firstLines[p - 1]));
      QCOMPARE(text.back(), NumberedLine(last));
    }
  }

  // A line wider than the paper takes two printed rows; the page is cut by
  // rows, so the line at the foot goes to the next page instead of off the paper.
  void a_wrapped_line_pushes_the_rest_on_instead_of_losing_lines() {
    SetResults(60);
    std::string text(wb().Results.View());
    const size_t tenth = static_cast<size_t>(wb().Results.LineStart(10));
    std::string words;
    // 300 characters, more than the paper's width takes in one row.
    for (int i = 0; i < 60; ++i) words += "word ";
    text.insert(tenth, words);
    wb().Results.SetText(text);
    const QString path = FreshPdf(QStringLiteral("results_wrapped"));
    QPrinter printer;
    SetUpPdf(printer, path);
    QVERIFY(SetPageForLines(printer, 60));

    BackPrintout printout(*back_);
    printout.SetPrintParams(printer);
    // Sixty lines alone fill one page exactly, so the extra row must open a second.
    QCOMPARE(printout.PageCount(), 2);
    QVERIFY(PrintCurrentViewTo(printer, *back_));
    QCOMPARE(PdfPages(path), 2);
    if (!HaveTool("pdftotext")) QSKIP("pdftotext (poppler-utils) is not installed");
    const QStringList all = PageLines(path, 1) + PageLines(path, 2);
    for (int n = 1; n <= 60; ++n) {
      if (n == 10) continue;  // wrapped, its words split across rows
      // Exactly one: 0 would be a line lost at the page break, 2 a line printed on both pages.
      QCOMPARE(all.count(NumberedLine(n)), 1);
    }
    QCOMPARE(PageLines(path, 2).back(), NumberedLine(60));
  }

  void the_chosen_range_and_order_of_pages_are_kept_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("lastFirst");
    QTest::addColumn<QList<int>>("firstLines");
    QTest::newRow("pages 2 to 3") << 2 << 3 << false << QList<int>{61, 121};
    // 9999 is the upper limit that the print dialog offers; the job stops at the real last page,
    // here 3.
    QTest::newRow("pages 2 to 9999") << 2 << 9999 << false << QList<int>{61, 121};
    QTest::newRow("last page first") << 1 << 9999 << true << QList<int>{121, 61, 1};
    // 130 lines make three pages, so a range from 4 on leaves nothing to send.
    QTest::newRow("beyond the last page: nothing") << 4 << 9999 << false << QList<int>{};
  }

  void the_chosen_range_and_order_of_pages_are_kept() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, lastFirst);
    QFETCH(QList<int>, firstLines);
    SetResults(130);
    const QString path = FreshPdf(QStringLiteral("results_range"));
    QPrinter printer;
    SetUpPdf(printer, path);
    QVERIFY(SetPageForLines(printer, 60));
    // Range and order are read from the printer itself, where the print dialog puts the user's
    // choice.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(from, to);
    printer.setPageOrder(lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    // The return value tells whether a page was sent, so an empty range gives false.
    QCOMPARE(PrintCurrentViewTo(printer, *back_), !firstLines.isEmpty());
    QCOMPARE(PdfPages(path), firstLines.size());
    if (firstLines.isEmpty() || !HaveTool("pdftotext")) return;
    for (int p = 1; p <= firstLines.size(); ++p) QCOMPARE(PageLines(path, p).front(), NumberedLine(firstLines[p - 1]));
  }

  void results_page_looks_right() {
    if (!HaveTool("pdftoppm")) QSKIP("pdftoppm (poppler-utils) is not installed");
    wb().Results.Clear();
    wb().Results.Append(Sj("基本統計量\r\n"));
    wb().Results.Append(Sj("データ数\t= 5\r\n"));
    wb().Results.Append(Sj("平均値\t= 3.0000\r\n"));
    wb().Results.Append(Sj("\r\n"));
    // With the four lines above this makes 44. At 10 points each, below a margin of 36, they end
    // near 476 of the 842 points of an A4 page, well above two thirds at 561.
    for (int n = 1; n <= 40; ++n) wb().Results.Append(Utf8ToCp932(NumberedLine(n).toStdString() + "\r\n"));
    back_->ShowView(ViewMode::Result);
    const QString path = FreshPdf(QStringLiteral("results_look"));
    QPrinter printer;
    SetUpPdf(printer, path);
    // 36 points are half an inch, or 50 pixels in the 100 dpi picture; the strip checked for white
    // stops at 45 to allow for rounding.
    printer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    QVERIFY(PrintCurrentViewTo(printer, *back_));
    QCOMPARE(PdfPages(path), 1);
    const QImage page = RenderPage(path, 1, 100);
    QVERIFY(!page.isNull());
    // Text starts inside the half-inch margin and stays in the upper part.
    QCOMPARE(CountDark(page, QRect(0, 0, page.width(), 45)), 0);
    QVERIFY(CountDark(page, QRect(50, 50, 300, 30)) > 0);
    // 44 lines of 10 points end above two thirds of the A4 page; below them
    // only the footer, in the bottom margin's band.
    QVERIFY(InkExtent(page.copy(0, 0, page.width(), page.height() * 7 / 8)).y() < page.height() * 2 / 3);
    QVERIFY(CountDark(page, QRect(0, page.height() * 7 / 8, page.width(), page.height() / 8)) > 0);
  }

  void every_other_view_gives_one_page_scaled_with_its_proportions_data() {
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<ViewMode>("view");
    QTest::addColumn<bool>("landscape");
    using Ids = QList<int>;
    QTest::newRow("sheet") << Ids{cmd::SheetWindow} << ViewMode::Sheet << false;
    QTest::newRow("histogram") << Ids{cmd::Histogram} << ViewMode::Histogram << false;
    // The commands run in this order: the line is added to the graph that the first one opened,
    // and the view must still be the scatter graph.
    QTest::newRow("scatter with its line") << Ids{cmd::Scatter, cmd::RegressionLine} << ViewMode::Scatter << false;
    QTest::newRow("scatter on landscape paper") << Ids{cmd::Scatter} << ViewMode::Scatter << true;
    QTest::newRow("group graph") << Ids{cmd::GroupGraphTwo} << ViewMode::GroupGraph << false;
    QTest::newRow("two-factor grid") << Ids{cmd::TwoFactorSetting} << ViewMode::TwoFactor << false;
  }

  void every_other_view_gives_one_page_scaled_with_its_proportions() {
    QFETCH(QList<int>, commands);
    QFETCH(ViewMode, view);
    QFETCH(bool, landscape);
    if (!HaveTool("pdftoppm")) QSKIP("pdftoppm (poppler-utils) is not installed");
    // Narrower than the landscape paper's proportions: the height decides.
    if (landscape) back_->resize(600, 600);
    // Read after the resize, since the expected scale follows from the final size.
    const int w = back_->width(), h = back_->height();
    test::SetColumn(wb(), 1, {1, 2, 3, 4, 5, 6, 7, 8});
    test::SetColumn(wb(), 2, {2.5, 3.1, 4.8, 5.2, 6.9, 7.1, 8.4, 9.9});
    test::SetCell(wb(), 1, 0, "身長");
    test::SetCell(wb(), 2, 0, "体重");
    wb().SetCurrentCell(1, 1);
    for (int id : commands) QVERIFY(back_->HandleCommand(id));
    QCOMPARE(back_->View(), view);

    // The orientation is part of the name, so the two scatter cases do not overwrite each other's
    // file.
    const QString path = FreshPdf(QStringLiteral("view_%1%2").arg(int(view)).arg(landscape ? "_landscape" : ""));
    QPrinter printer;
    SetUpPdf(printer, path, landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    BackPrintout printout(*back_);
    printout.SetPrintParams(printer);
    QCOMPARE(printout.PageCount(), 1);
    QVERIFY(PrintCurrentViewTo(printer, *back_));
    QCOMPARE(PdfPages(path), 1);

    const QImage page = RenderPage(path, 1, 50);
    QVERIFY(!page.isNull());
    // The client area fills the width of portrait paper (900 x 600) or the
    // height of landscape paper (600 x 600), from the top left corner, and
    // nothing lies beyond it.
    const double scale = std::min(double(page.width()) / w, double(page.height()) / h);
    // Confirms that the case tests what it claims. At 50 dpi A4 is about 413 x 585 pixels: in
    // portrait 413 / 900 = 0.46 is the smaller ratio and the width decides, in landscape 413 / 600
    // = 0.69 is smaller than 585 / 600 and the height decides.
    QCOMPARE(landscape, page.height() / double(h) < page.width() / double(w));
    const QPoint ink = InkExtent(page);
    QVERIFY2(ink.x() >= 0, "the page is blank");
    // One pixel of tolerance, as a scaled edge may touch the next pixel.
    QVERIFY(ink.x() <= w * scale + 1);
    QVERIFY(ink.y() <= h * scale + 1);
    // The sheet is printed from its used part at a scale of its own, so its extent is not that of
    // the window.
    if (view == ViewMode::Sheet) return;
    // A graph or the grid is the picture of the screen, scaled: it reaches as
    // far right and down as the same paint routine does in a window.
    QWidget* active = back_->ActiveView();
    // Same format and white ground as the page picture, so that InkExtent() means the same for
    // both.
    QImage screen(active->size(), QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
      QPainter painter(&screen);
      // The painter lives in its own block and has finished with the image before its pixels are
      // read.
      QVERIFY(back_->PaintGraphView(painter, active->size()));
    }
    const QPoint expected = InkExtent(screen);
    // Dividing by the scale turns page pixels into window pixels: at 0.46 the allowance is 2 /
    // 0.46 + 2, about 6 pixels.
    const double slack = 2 / scale + 2;  // a page pixel or two, in window pixels
    QVERIFY2(std::abs(ink.x() / scale - expected.x()) <= slack,
             qPrintable(QStringLiteral("%1 against %2").arg(ink.x() / scale).arg(expected.x())));
    QVERIFY2(std::abs(ink.y() / scale - expected.y()) <= slack,
             qPrintable(QStringLiteral("%1 against %2").arg(ink.y() / scale).arg(expected.y())));
  }

  void sheet_page_holds_the_selected_block_in_black() {
    // The first digit is the column and the second the row, so "12" belongs in column 1, row 2.
    const char* texts[3][3] = {{"11", "12", "13"}, {"21", "22", "23"}, {"31", "32", "33"}};
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 3; ++r) test::SetCell(wb(), c, r, texts[c - 1][r - 1]);
    test::SetCell(wb(), 0, 1, "一行目");
    wb().SetCurrentCell(1, 1);
    // The block is selected on purpose: on the screen it would be marked, and the printout must
    // show plain text instead.
    wb().SetSelectionEnd(3, 3);
    back_->ShowView(ViewMode::Sheet);
    const QString path = FreshPdf(QStringLiteral("sheet"));
    QPrinter printer;
    SetUpPdf(printer, path);
    BackPrintout printout(*back_);
    printout.SetPrintParams(printer);
    // The used part is small: the sheet's own size, its 13-pixel texts at 9.75 pt.
    QCOMPARE(printout.SheetScale(), printer.resolution() / 96.0);
    QVERIFY(PrintCurrentViewTo(printer, *back_));
    QCOMPARE(PdfPages(path), 1);
    if (!HaveTool("pdftotext") || !HaveTool("pdftoppm")) QSKIP("poppler-utils are not installed");
    const QString text = PageLines(path, 1).join(QLatin1Char(' '));
    for (const auto& column : texts)
      for (const char* t : column) QVERIFY2(text.contains(QLatin1String(t)), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("一行目")));

    const QImage page = RenderPage(path, 1, 100);
    // Converts sheet pixels to pixels of the 100 dpi picture: at 300 dots per inch the scale is
    // 3.125, and 3.125 x 100 / 300 gives about 1.04.
    const double s = printout.SheetScale() * 100 / printer.resolution();
    // Shrunk by 3 pixels at the sides and 2 above and below, so that rounding brings in nothing
    // from a neighbouring cell. The positions fit the page because the sheet is not scrolled here.
    auto cell = [&](int c, int r) {
      return QRect(QPoint(int((ColumnLeft(wb(), c) + 3) * s), int((RowTop(wb(), r) + 2) * s)),
                   QPoint(int((ColumnRight(wb(), c) - 3) * s), int((RowBottom(wb(), r) - 2) * s)));
    };
    for (int c = 1; c <= 3; ++c) {
      for (int r = 1; r <= 3; ++r) {
        const QRect rect = cell(c, r);
        // Dark text on white paper: no black block, no white text.
        QVERIFY(CountDark(page, rect) > 0);
        QVERIFY(CountLight(page, rect) > rect.width() * rect.height() * 8 / 10);
      }
    }
    // No grid, no selection marks, no headers: the empty cells stay white.
    const QRect empty = cell(4, 1).united(cell(8, 12));
    // Every pixel has to be pure white, so even a pale grid line would be noticed.
    QCOMPARE(CountColour(page, empty, 0xFFFFFF), empty.width() * empty.height());
  }

  // The used part of the sheet is printed, labels included, wherever the
  // window happens to be scrolled.
  void sheet_page_holds_the_used_part_wherever_the_sheet_is_scrolled() {
    if (!HaveTool("pdftotext")) QSKIP("pdftotext (poppler-utils) is not installed");
    for (int r = 1; r <= 5; ++r) test::SetCell(wb(), 1, r, "r" + std::to_string(r));
    test::SetCell(wb(), 2, 0, "label");
    // Scrolled by two rows and three columns, so the first cells are outside the window when the
    // page is printed.
    wb().ScrollY = 2 * wb().RowHeight;
    wb().ScrollX = 3 * wb().DefaultColWidth;
    back_->ShowView(ViewMode::Sheet);
    const QString path = FreshPdf(QStringLiteral("sheet_scrolled"));
    QPrinter printer;
    SetUpPdf(printer, path);
    QVERIFY(PrintCurrentViewTo(printer, *back_));
    const QStringList lines = PageLines(path, 1);
    // The whole list is compared: the label row comes first, no row is missing and nothing else is
    // on the page apart from the footer, which PageLines() leaves out.
    QCOMPARE(lines, (QStringList{"label", "r1", "r2", "r3", "r4", "r5"}));
  }

  // A sheet too large for one page at 8 pt goes over several: columns across,
  // rows down, each page with the label column and row, every text once.
  void a_large_sheet_goes_over_several_pages_at_eight_points_at_least() {
    if (!HaveTool("pdftotext")) QSKIP("pdftotext (poppler-utils) is not installed");
    for (int c = 1; c <= 12; ++c) {
      test::SetCell(wb(), c, 0, "L" + std::to_string(c));
      // The number tells the cell and occurs once: column 3, row 17 holds 3017. The labels start
      // with a letter, so they cannot be confused with it.
      for (int r = 1; r <= 120; ++r) test::SetCell(wb(), c, r, std::to_string(c * 1000 + r));
    }
    for (int r = 1; r <= 120; ++r) test::SetCell(wb(), 0, r, "R" + std::to_string(r));
    back_->ShowView(ViewMode::Sheet);
    const QString path = FreshPdf(QStringLiteral("sheet_large"));
    QPrinter printer;
    SetUpPdf(printer, path);
    BackPrintout printout(*back_);
    printout.SetPrintParams(printer);
    // The printed height of the 13-pixel text in points. At the sheet's own size it would be 13 x
    // 72 / 96 = 9.75; shrinking may go down to 8, with a hair's breadth allowed for rounding.
    const double points = printout.SheetScale() * 13 * 72 / printer.resolution();
    QVERIFY2(points >= 8 - 1e-9, qPrintable(QString::number(points)));
    // At 8 points neither the columns nor the rows fit on one A4 page, so at least two pages
    // across and two down are needed.
    QVERIFY(printout.PageCount() >= 4);
    QVERIFY(PrintCurrentViewTo(printer, *back_));
    QCOMPARE(PdfPages(path), printout.PageCount());
    QMap<QString, int> seen;
    for (int p = 1; p <= printout.PageCount(); ++p) {
      const QString page = PageLines(path, p).join(QLatin1Char(' '));
      QVERIFY2(page.contains(QStringLiteral("L")) && page.contains(QStringLiteral("R")), qPrintable(page));
      // Labels recur on the pages and are left out of the count; only the cell numbers start with
      // a digit.
      for (const QString& word : page.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (word.front().isDigit()) ++seen[word];
      // Read again in full, because PageLines() removes the footer that is checked here.
      const QString all = Run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"),
                                                            QString::number(p), QStringLiteral("-layout"), path,
                                                            QStringLiteral("-")});
      QVERIFY2(all.contains(QStringLiteral(" — %1 / %2").arg(p).arg(printout.PageCount())), qPrintable(all));
    }
    // 1440 different numbers mean that no cell was lost between pages, and the counts of 1 below
    // that none was printed twice.
    QCOMPARE(seen.size(), 12 * 120);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) QCOMPARE(it.value(), 1);
  }

  void command_131_prints_through_the_dialog_to_a_file_with_the_printer_kept() {
    SetResults(3);
    const QString path = FreshPdf(QStringLiteral("through_dialog"));
    QPrinter& printer = KeptPrinter(*back_);
    // Both calls return the same object, so settings made through the reference reach the print
    // command.
    QCOMPARE(&KeptPrinter(*back_), &printer);
    printer.setOutputFileName(path);
    QVERIFY(back_->HandleCommand(cmd::Print));
    QCOMPARE(driver_->PrintDialogs, 1);
    QCOMPARE(driver_->MinPage, 1);
    // The dialog offers 1 to 9999 whatever the real length; the single page counted below shows
    // that the job stops by itself.
    QCOMPARE(driver_->MaxPage, 9999);
    QCOMPARE(driver_->FromPage, 1);
    QCOMPARE(driver_->ToPage, 9999);
    QCOMPARE(PdfPages(path), 1);

    // The next print command offers the same printer and file again.
    QFile::remove(path);
    // Called directly this time instead of through the command, with the same dialog and printer.
    QVERIFY(PrintCurrentView(back_.get(), *back_));
    QCOMPARE(driver_->PrintDialogs, 2);
    QCOMPARE(&KeptPrinter(*back_), &printer);
    QCOMPARE(printer.outputFileName(), path);
    QCOMPARE(PdfPages(path), 1);
    // A message box would mean that the job reported a problem.
    QVERIFY(driver_->Boxes.isEmpty());
  }

  // Printing to a file offers the workbook's name in the folder its other
  // files go to, never print.pdf where the program was started.
  void print_to_file_proposes_the_workbooks_name_beside_it() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("own"));
    QVERIFY(QDir(dir.path()).mkpath("home"));
    // A folder remembered from an earlier run could otherwise decide where the file is proposed.
    ClearSettings();
    const QByteArray home = qgetenv("HOME");
    // The home folder is moved into the temporary one, so the proposal for a new workbook can be
    // predicted; the old value is put back further down.
    qputenv("HOME", QFile::encodeName(dir.filePath("home")));
    // The dialog is cancelled each time: the test is about the offered name, and nothing gets
    // written.
    driver_->AcceptPrint = false;
    back_->HandleCommand(cmd::Print);
    QCOMPARE(driver_->FileOffered, dir.filePath("home/Dalvora.pdf"));  // a new workbook
    // The name is kept as the file system's bytes. Its folder is used for the proposal, and the
    // ending .dlv gives way to .pdf.
    wb().FileName = QFile::encodeName(dir.filePath("own/plantgrowth.dlv")).toStdString();
    wb().Untitled = false;
    back_->HandleCommand(cmd::Print);
    qputenv("HOME", home);
    QCOMPARE(driver_->PrintDialogs, 2);
    QCOMPARE(driver_->FileOffered, dir.filePath("own/plantgrowth.pdf"));
    // A file chosen before stays the printer's own.
    KeptPrinter(*back_).setOutputFileName(dir.filePath("chosen.pdf"));
    back_->HandleCommand(cmd::Print);
    QCOMPARE(driver_->FileOffered, dir.filePath("chosen.pdf"));
  }

  void cancel_in_the_print_dialog_prints_nothing() {
    SetResults(3);
    const QString path = FreshPdf(QStringLiteral("cancelled"));
    // A known file is set, so a job that ran in spite of the cancel would leave a trace.
    KeptPrinter(*back_).setOutputFileName(path);
    driver_->AcceptPrint = false;
    QVERIFY(!PrintCurrentView(back_.get(), *back_));
    QCOMPARE(driver_->PrintDialogs, 1);
    QVERIFY(!QFile::exists(path));
    // Cancelling is a choice and not an error, so no message follows.
    QVERIFY(driver_->Boxes.isEmpty());
  }

  void stopping_the_job_sends_no_further_page() {
    SetResults(130);
    const QString path = FreshPdf(QStringLiteral("stopped"));
    QPrinter printer;
    SetUpPdf(printer, path);
    QVERIFY(SetPageForLines(printer, 60));
    QList<int> told;
    // The callback gets the page number before that page is sent and answers whether to go on.
    // Here it refuses page 2, and the stopped job returns false.
    QVERIFY(!PrintCurrentViewTo(printer, *back_, [&](int page) {
      told << page;
      return page < 2;
    }));
    // Page 3 is not even announced once the answer was no.
    QCOMPARE(told, (QList<int>{1, 2}));
    // At most page 1 is in the file; a missing file, counted as 0, is accepted as well.
    QVERIFY(PdfPages(path) <= 1);
  }

  void abort_dialog_shows_the_page_the_job_and_the_printer_and_stops() {
    PrintAbortDialog dialog(back_.get(), BackPrintout::Title(), QStringLiteral("PDF"), QStringLiteral("out.pdf"));
    // True means that printing may go on, the same answer that the page callback of
    // PrintCurrentViewTo() gives.
    QVERIFY(dialog.SetPage(3));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("印刷中"));
    QCOMPARE(dialog.PageText(), QStringLiteral("印刷中  ページ 3"));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    QVERIFY(labels.contains(QStringLiteral("'Dalvora'")));
    QVERIFY(labels.contains(QStringLiteral("out.pdf に接続されたプリンタ PDF")));
    QPushButton* cancel = dialog.findChild<QPushButton*>();
    QCOMPARE(cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    cancel->click();
    QVERIFY(dialog.Cancelled());
    // After the click the next page is refused, which is how the button reaches the running job.
    QVERIFY(!dialog.SetPage(4));
  }

  void a_printer_that_cannot_start_sends_nothing() {
    SetResults(3);
    QPrinter printer;
    // The folder does not exist, so the output file cannot be opened; the call has to report this
    // by returning false.
    SetUpPdf(printer, QStringLiteral("/nonexistent-folder/out.pdf"));
    QVERIFY(!PrintCurrentViewTo(printer, *back_));
  }
};

// Qt's print and widget classes need the application object that this macro creates before the
// tests run.
QTEST_MAIN(PrintTest)
#include "tst_print.moc"
