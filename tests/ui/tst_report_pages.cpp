// The results on paper and in PDF: every report kind keeps each table row on
// one line with its values in order, on A4 and Letter, upright and across,
// at 300, 600 and 1200 dpi; PDFに保存 writes the same pages; the results file
// dialog offers the Shift-JIS type.
#include <QFileDialog>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include "ReportCatalog.h"
#include "UiTestSupport.h"
#include "model/CommandTable.h"
#include "model/Cp932.h"
#include "model/Workbook.h"
#include "print/BackPrintout.h"
#include "print/pages/ResultsPages.h"
#include "print/pages/ResultsPdf.h"
#include "ui/BackWindow.h"
#include "ui/QtHost.h"
#include "ui/ResultWindow.h"
#include "ui/UiText.h"

using namespace dalvora;
using namespace dalvora::uitest;

namespace {

// Prints sample reports to PDF and reads them back with the poppler tools, to check that the paper
// output holds what the report text holds. Expected rows come from the CP932 report through
// TableRows, actual lines from pdftotext through PdfText and TextLines; both are squeezed to
// single spaces, so plain string equality can compare them. Where a poppler tool is missing, the
// checks that need it are skipped. The later tests go through a BackWindow, with a ModalDriver
// answering its dialogs, so the answers have to be in place before the command that asks for them.
bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

// With -layout, cells printed side by side stay on one text line, and the final "-" sends the text
// to standard output. If the tool does not start or runs past 20 seconds the result is empty, so
// the callers' row checks fail instead of hanging.
QString PdfText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!process.waitForFinished(20000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString Collapsed(const QString& text) { return text.simplified(); }

// The report's tab-separated lines as pdftotext gives them back: the fields
// in order, single spaces between words.
QStringList TableRows(const std::string& cp932) {
  QStringList rows;
  const QString text = QString::fromStdString(Cp932ToUtf8(cp932));
  for (QString line : text.split(QLatin1Char('\n'))) {
    line.remove(QLatin1Char('\r'));
    // A line without a tab is not a table row and is not looked for in the PDF.
    if (!line.contains(QLatin1Char('\t'))) continue;
    // Two tabs in a row, as around an empty cell, also shrink to one space: "a\t\tb" becomes "a
    // b", just as the wide gap in the PDF text does.
    rows << Collapsed(line.replace(QLatin1Char('\t'), QLatin1Char(' ')));
  }
  return rows;
}

// Blank lines are kept, so joined texts still show a shift in vertical position. pdftotext
// separates pages with a form feed; simplified() strips it as white space, so the first row of a
// later page still matches.
QStringList TextLines(const QString& pdfText) {
  QStringList lines;
  for (const QString& line : pdfText.split(QLatin1Char('\n'))) lines << Collapsed(line);
  return lines;
}

// The old file is removed first, so a write that fails cannot pass by way of a PDF left from an
// earlier run.
QString Pdf(const QString& name) {
  const QString path = OutputPath(name + QStringLiteral(".pdf"));
  QFile::remove(path);
  return path;
}

// The reference points into the list EveryReportKind() gives, so that list has to outlive the
// call. A misspelt name ends the whole test program in qFatal, which is why no return follows.
const test::SampleReport& Report(const std::string& name) {
  for (const test::SampleReport& r : test::EveryReportKind())
    if (r.Name == name) return r;
  qFatal("no report %s", name.c_str());
}

}  // namespace

class ReportPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetUpProgramFonts(); }

  void every_report_kind_prints_each_table_row_on_one_line() {
    if (!HaveTool("pdftotext")) QSKIP("pdftotext (poppler-utils) is not installed");
    int n = 0;
    for (const test::SampleReport& report : test::EveryReportKind()) {
      QVERIFY2(!report.Cp932.empty(), report.Name.c_str());
      const QString path = Pdf(QStringLiteral("report_%1").arg(++n, 2, 10, QLatin1Char('0')));
      QString error;
      QVERIFY2(WriteResultsPdf(report.Cp932, QStringLiteral("r.dlv"), path, DefaultResultsPageLayout(), 300, error),
               qPrintable(error));
      const QStringList lines = TextLines(PdfText(path));
      for (const QString& row : TableRows(report.Cp932))
        QVERIFY2(lines.contains(row), qPrintable(QString::fromStdString(report.Name) + QStringLiteral(": ") + row));
      // This is the footer of page 1; a report may take one page or two.
      QVERIFY(lines.contains(QStringLiteral("r.dlv — 1 / 1")) || lines.contains(QStringLiteral("r.dlv — 1 / 2")));
    }
  }

  void paper_orientation_and_resolution_keep_the_lines_and_pages_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("A4 upright") << int(QPageSize::A4) << false;
    QTest::newRow("A4 across") << int(QPageSize::A4) << true;
    QTest::newRow("Letter upright") << int(QPageSize::Letter) << false;
    QTest::newRow("Letter across") << int(QPageSize::Letter) << true;
  }

  void paper_orientation_and_resolution_keep_the_lines_and_pages() {
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    if (!HaveTool("pdftotext")) QSKIP("pdftotext (poppler-utils) is not installed");
    // The longest report, twice over, so that it takes several pages.
    const std::string text = Report("111 二元配置：繰り返しあり Tukey").Cp932;
    const std::string twice = text + text;
    const QPageLayout layout(QPageSize(QPageSize::PageSizeId(paper)),
                             landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                             QPageLayout::Millimeter);
    QString first;
    int pages = 0;
    for (int dpi : {300, 600, 1200}) {
      // The paper, the orientation as 0 or 1 and the dpi are all in the name, so no combination
      // overwrites another's file.
      const QString path = Pdf(QStringLiteral("paper_%1_%2_%3").arg(paper).arg(landscape).arg(dpi));
      QString error;
      QVERIFY2(WriteResultsPdf(twice, QStringLiteral("toothgrowth.dlv"), path, layout, dpi, error), qPrintable(error));
      // The probe serves only as a device to measure on: the same planning is done apart from the
      // file written above, to learn how many pages to expect. Resolution and layout must be set
      // before Plan, because width() and height() are in dots and depend on both.
      QPdfWriter probe(OutputPath(QStringLiteral("probe.pdf")));
      probe.setResolution(dpi);
      probe.setPageLayout(layout);
      ResultsPages plan(twice, QStringLiteral("toothgrowth.dlv"));
      plan.Plan(probe, QSize(probe.width(), probe.height()));
      // The count at 300 dpi becomes the reference for 600 and 1200 dpi.
      if (pages == 0) pages = plan.PageCount();
      QCOMPARE(plan.PageCount(), pages);
      QVERIFY(pages >= 2);
      const QString pdfText = PdfText(path);
      // arg() fills both %1 marks with the same number, so with three pages this looks for "3 /
      // 3", the footer of the last page.
      QVERIFY(pdfText.contains(QStringLiteral("toothgrowth.dlv — %1 / %1").arg(pages)));
      for (const QString& row : TableRows(twice)) QVERIFY2(TextLines(pdfText).contains(row), qPrintable(row));
      // Every line on the same page and in the same place at every resolution.
      const QString lines = TextLines(pdfText).join(QLatin1Char('\n'));
      // The 300 dpi text is the reference, so the comparison below only starts to tell something
      // at 600 dpi.
      if (first.isEmpty()) first = lines;
      QCOMPARE(lines, first);
    }
  }

  void pages_look_right() {
    if (!HaveTool("pdftoppm")) QSKIP("pdftoppm (poppler-utils) is not installed");
    int n = 0;
    for (const char* name : {"109 一元配置 Factorial Tukey", "111 二元配置：繰り返しあり Scheffe",
                             "108 対応のないｔ検定 Welch", "101 基本統計量"}) {
      // The part of the name before the first space goes into the file name: the first report
      // gives "look_1_109".
      const QString base = QStringLiteral("look_%1_").arg(++n) + QString::fromUtf8(name).section(QLatin1Char(' '), 0, 0);
      const QString path = Pdf(base);
      QString error;
      QVERIFY(WriteResultsPdf(Report(name).Cp932, QStringLiteral("plantgrowth.dlv"), path, DefaultResultsPageLayout(),
                              600, error));
      // Only page 1 is drawn, at 70 dpi. With -singlefile no page number is added to the name, so
      // the picture is exactly base + ".png", as read back below.
      QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                                     QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                     QStringLiteral("1"), QStringLiteral("-singlefile"), path,
                                                     OutputPath(base)});
      const QImage page(OutputPath(base + QStringLiteral(".png")));
      QVERIFY(!page.isNull());
      // Ink starts in the upper left margin area, and the footer sits at the foot.
      QVERIFY(CountDark(page, QRect(0, 0, page.width(), page.height() / 10)) > 0);
      // Multiplying before dividing matters in these integer expressions: 9 / 10 or 4 / 100 on its
      // own would be 0.
      QVERIFY(CountDark(page, QRect(0, page.height() * 9 / 10, page.width(), page.height() / 10)) > 0);
      QCOMPARE(CountDark(page, QRect(0, 0, page.width() * 4 / 100, page.height())), 0);  // inside the margin
    }
  }

  void command_132_writes_the_printed_pages_to_a_pdf_file() {
    ModalDriver modal;
    BackWindow back;
    back.resize(900, 600);
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    // Nothing to save: told, no dialog.
    QVERIFY(back.HandleCommand(cmd::SavePdf));
    // The command returned true although nothing was saved: the return value says that it was
    // handled, not that a file exists.
    QCOMPARE(modal.Texts(), QStringList{QStringLiteral("保存する統計結果がありません。")});
    QCOMPARE(modal.FileDialogsSeen, 0);

    back.Book().Results.SetText(Report("109 一元配置 Factorial Tukey").Cp932);
    // The footer checked below shows only the last part of this path.
    back.Book().FileName = "/data/plantgrowth.dlv";
    // The name is given without an extension; the command has to add ".pdf" itself.
    const QString path = OutputPath(QStringLiteral("command_132"));
    QFile::remove(path + QStringLiteral(".pdf"));
    modal.Files = {path};
    QVERIFY(back.HandleCommand(cmd::SavePdf));
    QCOMPARE(modal.FileDialogsSeen, 1);
    QCOMPARE(modal.Unexpected, 0);
    QVERIFY(QFile::exists(path + QStringLiteral(".pdf")));
    // A plain return, not a skip: the dialog and the file have been checked by now, so the test
    // still counts as passed.
    if (!HaveTool("pdftotext")) return;
    const QStringList lines = TextLines(PdfText(path + QStringLiteral(".pdf")));
    QVERIFY(lines.contains(QStringLiteral("plantgrowth.dlv — 1 / 1")));
    // The expected rows are read from the workbook's own results buffer, the text the command
    // printed.
    for (const QString& row : TableRows(std::string(back.Book().Results.View()))) QVERIFY2(lines.contains(row), qPrintable(row));
  }

  // The view draws the same layout: a cell at column c starts at 5 + 7c.
  void result_view_draws_each_cell_at_its_layout_column() {
    ModalDriver modal;
    BackWindow back;
    back.resize(900, 600);
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    // Tab stops are 8 columns apart and a full-width character takes 2. In the first line 要因 ends
    // at column 4 and two tabs lead to 8 and 16; in the second 全体変動 ends at 8, so a single tab
    // leads to 16 as well.
    back.Book().Results.SetText(Sj("要因\t\t偏差平方和\r\n全体変動\tS=14.258\t29\r\n"));
    back.ShowView(ViewMode::Result);
    const QImage image = back.Results()->viewport()->grab().toImage();
    const int line = QFontMetrics(MinchoFont(14)).lineSpacing();
    // Columns are half-width cells of 7 pixels: column 16 starts at x = 5 + 7 * 16 = 117. The end
    // column is not included.
    auto inkAt = [&](int row, int fromColumn, int toColumn) {
      return CountDark(image, QRect(5 + 7 * fromColumn, 5 + row * line, 7 * (toColumn - fromColumn), line));
    };
    QVERIFY(inkAt(0, 0, 4) > 0);
    QCOMPARE(inkAt(0, 4, 16), 0);  // both tabs: nothing up to column 16
    QVERIFY(inkAt(0, 16, 26) > 0);
    QVERIFY(inkAt(1, 16, 24) > 0);  // S=14.258 under 偏差平方和
    // S=14.258 is 8 characters and ends at column 24, itself a tab stop; the tab after it still
    // moves on, to 32, where 29 begins.
    QCOMPARE(inkAt(1, 24, 32), 0);
    QVERIFY(inkAt(1, 32, 34) > 0);
  }

  void results_file_dialog_offers_utf8_first_and_shift_jis_for_windows() {
    QCOMPARE(QtHost::ResultsFileTypes(),
             (QStringList{QStringLiteral("テキストﾌｧｲﾙ UTF-8 (*.txt)"), QStringLiteral("Shift-JIS (Windows) (*.txt)")}));
    ModalDriver modal;
    BackWindow back;
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    const std::string report = Report("101 基本統計量").Cp932;
    back.Book().Results.SetText(report);
    const QString utf8 = OutputPath(QStringLiteral("results_utf8"));
    const QString sjis = OutputPath(QStringLiteral("results_sjis"));
    // One entry is used for each of the two saves, in this order. The first names no filter and
    // must come out as UTF-8, the second picks the Shift-JIS type.
    modal.Files = {utf8, sjis};
    modal.NameFilters = {QString(), QtHost::ResultsFileTypes()[1]};
    QVERIFY(back.HandleCommand(cmd::SaveResults));
    QVERIFY(back.HandleCommand(cmd::SaveResults));
    QCOMPARE(modal.Unexpected, 0);
    QFile a(utf8 + QStringLiteral(".txt")), b(sjis + QStringLiteral(".txt"));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QString expected = QString::fromStdString(Cp932ToUtf8(report));
    // The UTF-8 file has bare line feeds, while the Shift-JIS file must equal the buffer byte for
    // byte, carriage returns included.
    expected.remove(QLatin1Char('\r'));
    QCOMPARE(QString::fromUtf8(a.readAll()), expected);
    QCOMPARE(b.readAll().toStdString(), report);
    // The workbook remembers the encoding of the last save.
    QCOMPARE(back.Book().ResultsFileEncoding, ResultsEncoding::Cp932);
  }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included here, after the
// class.
QTEST_MAIN(ReportPagesTest)
#include "tst_report_pages.moc"
