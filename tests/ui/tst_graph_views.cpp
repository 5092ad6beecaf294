// The three graph views painted offscreen: pictures saved for a look, a few
// numbers of the geometry checked on the pixels, and Copy as an image.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "ScriptedHost.h"
#include "Sheet.h"
#include "graphs/layout/GraphCommands.h"
#include "graphs/layout/GroupGraphLayout.h"
#include "graphs/layout/ScatterLayout.h"
#include "graphs/views/AverageWindow.h"
#include "graphs/views/HisoWindow.h"
#include "graphs/views/ScatterWindow.h"
#include "model/Cp932.h"

using namespace dalvora;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlue = qRgb(0, 0, 255);

// What the Copy command does: the view painted into an image of its size.
template <typename View>
QImage Capture(View& view) {
  QImage image(view.size(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  view.PaintTo(painter, view.size());
  return image;
}

QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// Pixels in the rectangle that are neither white nor the given colour.
int DarkPixels(const QImage& image, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++n;
  return n;
}

void SetName(char* name, const char* utf8) {
  std::snprintf(name, Workbook::kNameSize, "%s", Sj(utf8).c_str());
}

}  // namespace

class GraphViewsTest : public QObject {
  Q_OBJECT

  QString out_;

  void Save(const QImage& image, const QString& name) {
    QVERIFY(image.save(out_ + "/" + name + ".png"));
  }

 private slots:
  void initTestCase() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ明朝"), QStringLiteral("IPAMincho"));
    out_ = qEnvironmentVariable("DALVORA_TEST_OUTPUT", QStringLiteral("/tmp"));
    QDir().mkpath(out_);
  }

  void scatter_plot_puts_the_worked_example_on_its_pixels() {
    auto wb = test::Sheet({{"x", "-2", "1", "3"}, {"y", "4", "-1", "2"}});
    wb->View = ViewMode::Scatter;
    test::ScriptedHost host;
    ScatterWindow view(*wb, host);
    view.resize(640, 480);
    const QImage image = Capture(view);
    Save(image, "scatter-points");
    QCOMPARE(image.size(), QSize(640, 480));
    QCOMPARE(Pixel(image, 462, 145), kBlack);   // the dot of (3, 2)
    QCOMPARE(Pixel(image, 320, 240), kBlack);   // the origin
    QCOMPARE(Pixel(image, 130, 240), kBlack);   // -M on the horizontal axis
    QCOMPARE(Pixel(image, 125, 240), kWhite);   // beyond it
    QCOMPARE(Pixel(image, 320, 50), kBlack);    // top of the vertical axis
    QCOMPARE(Pixel(image, 320, 45), kWhite);
    QVERIFY(host.Messages.empty());
    QVERIFY(!wb->Modified);

    // Portrait: the horizontal axis runs from 50 to 250 at y 200.
    view.resize(300, 400);
    const QImage portrait = Capture(view);
    Save(portrait, "scatter-portrait");
    QCOMPARE(Pixel(portrait, 50, 200), kBlack);
    QCOMPARE(Pixel(portrait, 250, 200), kBlack);
    QCOMPARE(Pixel(portrait, 45, 200), kWhite);
    QCOMPARE(Pixel(portrait, 255, 200), kWhite);
  }

  void scatter_plot_draws_each_curve_data() {
    QTest::addColumn<int>("type");
    const char* names[] = {"line", "log10", "ln", "power", "power-of-ten", "exp", "reciprocal"};
    for (int t = kLineType; t <= kReciprocalType; ++t) QTest::newRow(names[t]) << t;
  }
  void scatter_plot_draws_each_curve() {
    QFETCH(int, type);
    auto wb = test::Sheet({{"時間", "1", "2", "3", "4", "5", "6"},
                           {"濃度", "1.2", "2.1", "2.9", "4.2", "6.5", "9.8"}});
    wb->View = ViewMode::Scatter;
    wb->Graphs.SetCurveType(type);
    Workbook planned = *wb;
    const ScatterPicture pic = PlanScatter(planned, 640, 480);
    QVERIFY(!pic.Curve.empty());

    test::ScriptedHost host;
    ScatterWindow view(*wb, host);
    view.resize(640, 480);
    const QImage image = Capture(view);
    Save(image, QStringLiteral("scatter-curve-%1").arg(type));
    const PixelLine& middle = pic.Curve[pic.Curve.size() / 2];
    QCOMPARE(Pixel(image, middle.From.X, middle.From.Y), kBlack);
    QVERIFY(DarkPixels(image, QRect(5, 5, 200, 80)) > 100);    // the equation
    QVERIFY(DarkPixels(image, QRect(5, 100, 200, 70)) > 100);  // the test
    QVERIFY(host.Messages.empty());
    QVERIFY(wb->Modified);
    QCOMPARE(wb->Graphs.CurveType, type);
  }

  void scatter_plot_tells_its_messages_after_the_paint() {
    auto wb = test::Sheet({{"x", "0", "1", "2"}, {"y", "1", "2", "3"}});
    wb->View = ViewMode::Scatter;
    wb->Graphs.SetCurveType(kLog10Type);
    test::ScriptedHost host;
    ScatterWindow view(*wb, host);
    view.resize(400, 300);
    const QImage first = view.grab().toImage();
    view.grab();
    QTRY_COMPARE(host.Messages.size(), size_t(1));
    QCOMPARE(host.Messages[0].Text, std::string("Xに設定された列に負の数があります。計算できません。"));
    QCOMPARE(wb->Graphs.CurveType, GraphState::kNoCurve);
    QCOMPARE(DarkPixels(first, QRect(5, 5, 150, 40)), 0);  // dots and axes only

    // Columns that stop being paired send the user back to the sheet, once.
    wb->Columns[2].ClearCell(3);
    view.grab();
    view.grab();
    QTRY_COMPARE(wb->View, ViewMode::Sheet);
    QCoreApplication::processEvents();
    QCOMPARE(host.Messages.size(), size_t(2));
    QCOMPARE(host.Messages[1].Text, std::string("Ｘ、Ｙが対応するデータになっていません。"));
  }

  void histogram_draws_blue_bars_on_the_base_line() {
    auto wb = test::Sheet({{""}, {""}, {"", "1", "2", "3", "4"}});
    wb->CurrentCol = 3;
    test::ScriptedHost host;
    HistogramCommand(*wb, host);
    HisoWindow view(*wb, host);
    view.resize(640, 480);
    const QImage image = Capture(view);
    Save(image, "histogram");
    // The first bar runs from 48 to 146 and rises to 432 - 288 = 144.
    QCOMPARE(Pixel(image, 97, 300), kBlue);
    QCOMPARE(Pixel(image, 50, 150), kBlue);
    QCOMPARE(Pixel(image, 144, 150), kBlue);
    QCOMPARE(Pixel(image, 44, 300), kWhite);
    QCOMPARE(Pixel(image, 150, 300), kWhite);
    QCOMPARE(Pixel(image, 97, 140), kWhite);
    QCOMPARE(Pixel(image, 152, 432), kBlack);  // the base line between bars
    QCOMPARE(Pixel(image, 300, 300), kWhite);  // the empty third class
    QVERIFY(DarkPixels(image, QRect(200, 10, 240, 20)) > 100);  // the title
  }

  void histogram_of_equal_values_and_tiny_windows() {
    auto wb = test::Sheet({{"", "7", "7", "7", "7"}});
    test::ScriptedHost host;
    HistogramCommand(*wb, host);
    HisoWindow view(*wb, host);
    view.resize(320, 240);
    const QImage image = Capture(view);
    Save(image, "histogram-equal");
    QCOMPARE(Pixel(image, 48, 150), kBlue);   // every value in class 0
    view.resize(3, 2);
    QCOMPARE(Capture(view).size(), QSize(3, 2));
  }

  void group_graph_kinds_data() {
    QTest::addColumn<GroupGraphKind>("kind");
    QTest::newRow("two groups") << GroupGraphKind::TwoGroups;
    QTest::newRow("one factor") << GroupGraphKind::OneFactor;
    QTest::newRow("two factors") << GroupGraphKind::TwoFactors;
  }
  void group_graph_kinds() {
    QFETCH(GroupGraphKind, kind);
    auto wb = test::Sheet({{"対照", "1", "2", "3"}, {"処理", "4", "5", "6"}, {"C", "3", "5", "4"},
                           {"D", "2", "4", "3"}, {"E", "6", "7", "8"}, {"F", "5", "5", "8"}});
    wb->GroupFlags[1] = wb->GroupFlags[2] = wb->GroupFlags[3] = 1;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 2; ++j) wb->TwoFactorGrid[i][j] = 1 + i + 3 * j;
    SetName(wb->FactorANames[0], "低");
    SetName(wb->FactorANames[1], "中");
    SetName(wb->FactorANames[2], "高");
    SetName(wb->FactorBNames[0], "雄");
    SetName(wb->FactorBNames[1], "雌");
    test::ScriptedHost host;
    GroupGraphCommand(*wb, host, kind);
    QVERIFY(host.Messages.empty());
    AverageWindow view(*wb, host);
    view.resize(640, 480);
    const QImage image = Capture(view);
    Save(image, QStringLiteral("group-graph-%1").arg(int(kind)));

    const GroupGraphLayout g = ComputeGroupLayout(*wb, kind, 640, 480);
    for (size_t j = 0; j < g.Series.size(); ++j)
      for (const GroupStat& s : g.Series[j])
        if (j != 2) QCOMPARE(Pixel(image, g.ValueToX(s.X), g.ValueToY(s.Mean)), kBlack);
    if (kind == GroupGraphKind::TwoGroups) QCOMPARE(Pixel(image, 213, 326), kBlack);  // the mean of X
    if (kind == GroupGraphKind::TwoFactors) {
      QCOMPARE(Pixel(image, 15, 20), kBlack);   // legend: filled circle
      QCOMPARE(Pixel(image, 11, 36), kBlack);   // legend: the square's corner
      QCOMPARE(Pixel(image, 11, 16), kWhite);   // the circle has no corner
      QVERIFY(DarkPixels(image, QRect(40, 15, 20, 30)) > 20);  // the B level names
    }
    QVERIFY(DarkPixels(image, QRect(200, 10, 240, 20)) > 100);  // the title
    QVERIFY(DarkPixels(image, QRect(0, 450, 640, 30)) > 20);    // the labels
  }

  void group_graph_with_too_few_groups_tells_once() {
    auto wb = test::Sheet({{"A", "1", "2", "3"}, {"B", "2", "3", "4"}, {"C", "4", "4", "5"}});
    wb->GroupFlags[1] = wb->GroupFlags[2] = wb->GroupFlags[3] = 1;
    test::ScriptedHost host;
    GroupGraphCommand(*wb, host, GroupGraphKind::OneFactor);
    AverageWindow view(*wb, host);
    view.resize(640, 480);
    Capture(view);
    // The groups change and the window is resized: the layout counts two.
    wb->GroupFlags[3] = 0;
    view.resize(600, 400);
    view.grab();
    view.grab();
    QTRY_COMPARE(host.Messages.size(), size_t(1));
    QCOMPARE(host.Messages[0].Text, std::string(kTooFewGroupsMessage));
    const QImage image = view.grab().toImage();
    QCoreApplication::processEvents();
    QCOMPARE(host.Messages.size(), size_t(1));
    QVERIFY(DarkPixels(image, QRect(0, 100, 600, 250)) == 0);  // no shapes
    QVERIFY(DarkPixels(image, QRect(0, 370, 600, 30)) > 10);   // the labels
  }

  void copy_puts_an_image_of_the_window_size_on_the_clipboard() {
    auto wb = test::Sheet({{"x", "1", "2", "3"}, {"y", "4", "5", "6"}});
    wb->View = ViewMode::Scatter;
    test::ScriptedHost host;
    ScatterWindow scatter(*wb, host);
    HisoWindow histogram(*wb, host);
    AverageWindow groups(*wb, host);
    const QSize size(900, 700);  // larger than the plot area
    scatter.resize(size);
    histogram.resize(size);
    groups.resize(size);
    // A big window keeps the plot in its top-left 640 x 480: the origin stays at (320, 240).
    QCOMPARE(Pixel(Capture(scatter), 320, 240), kBlack);
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const QImage& image : {Capture(scatter), Capture(histogram), Capture(groups)}) {
      clipboard->setImage(image);
      QCOMPARE(clipboard->image().size(), size);
      // Every pixel is painted, also beyond the 640 x 480 plot area.
      QCOMPARE(Pixel(clipboard->image(), 899, 699), kWhite);
    }
  }
};

QTEST_MAIN(GraphViewsTest)
#include "tst_graph_views.moc"
