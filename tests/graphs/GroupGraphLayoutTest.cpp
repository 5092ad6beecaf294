/*
 * Checks the plans of the group graphs, mean and SD per group, in plain numbers without a window.
 * A test fills a workbook, ComputeGroupLayout turns it into positions and a value range, and
 * DrawGroupGraph turns that layout into strokes, labels and a legend. Both steps take the window
 * size and must get the same one. The workbook supplies the groups in a way that depends on the
 * kind: the first two columns, the flagged columns, or the grid of column numbers. The last tests
 * run the command itself, which checks the settings before it changes the view.
 */
#include <gtest/gtest.h>

#include "ScriptedHost.h"
#include "Sheet.h"
#include "graphs/layout/GraphCommands.h"
#include "graphs/layout/GroupGraphLayout.h"
#include "model/Cp932.h"

namespace dalvora {
namespace {

using test::Sheet;

// snprintf cuts a long name to the fixed buffer and still ends it with a null.
void SetName(char* name, const char* utf8) { std::snprintf(name, Workbook::kNameSize, "%s", Sj(utf8).c_str()); }

// A = 3 levels across, B = 2 series, columns 1..6 with three values each.
std::unique_ptr<Workbook> TwoFactorSheet() {
  auto wb = Sheet({{"", "1", "2", "3"}, {"", "2", "3", "4"}, {"", "3", "4", "5"},
                   {"", "2", "3", "4"}, {"", "3", "4", "5"}, {"", "4", "5", "6"}});
  // Series 1 takes columns 1 to 3 and series 2 takes columns 4 to 6, so the cell i = 1, j = 1
  // points to column 5.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) wb->TwoFactorGrid[i][j] = 1 + i + 3 * j;
  SetName(wb->FactorBNames[0], "雄");
  SetName(wb->FactorBNames[1], "雌");
  // Levels 2 and 3 of A stay unnamed on purpose; the legend test relies on their blank labels.
  SetName(wb->FactorANames[0], "低");
  return wb;
}

// X is 2 ± 1 and Y is 5 ± 1, so the band runs from lo = 1 to hi = 6. A third of its height, 5/3,
// is added above and below, which makes a span of 25/3 over 480 pixels.
TEST(GroupLayout, TwoGroupsWorkedExample) {
  auto wb = Sheet({{"x", "1", "2", "3"}, {"y", "4", "5", "6"}});
  const GroupGraphLayout g = ComputeGroupLayout(*wb, GroupGraphKind::TwoGroups, 640, 480);
  ASSERT_TRUE(g.Laid);
  EXPECT_DOUBLE_EQ(g.Top, 6 + 5.0 / 3);
  EXPECT_DOUBLE_EQ(g.Bottom, 1 - 5.0 / 3);
  const GroupStat& x = g.Series[0][0];
  // Two groups stand at one third and two thirds of the width: 640 / 3 = 213.3, cut to 213.
  EXPECT_EQ(g.ValueToX(x.X), 213);
  // The mean 2 lies (6 + 5/3 - 2) / (25/3) = 0.68 of the way down, and 0.68 * 480 = 326.4 is cut
  // to 326.
  EXPECT_EQ(g.ValueToY(x.Mean), 326);
  // The band from lo to hi fills the middle three fifths.
  EXPECT_EQ(g.ValueToY(6), 96);
  EXPECT_EQ(g.ValueToY(1), 384);

  const GroupGraphPicture pic = DrawGroupGraph(g, *wb, 640, 480);
  // Two marks, the joining line, then bar and caps of X and of Y.
  ASSERT_EQ(pic.Strokes.size(), 9u);
  EXPECT_EQ(pic.Strokes[0].Type, GroupStroke::Circle);
  // A mark reaches 3 pixels from its centre (213, 326) to each side.
  EXPECT_EQ(pic.Strokes[0].Box, (PixelRect{210, 323, 216, 329}));
  EXPECT_EQ(pic.Strokes[2].Segment.From, (PixelPoint{213, 326}));
  // The bar of X runs from mean + SD = 3 at row 268 down to mean - SD = 1 at row 384. The caps
  // reach 5 pixels to either side of it.
  EXPECT_EQ(pic.Strokes[3].Segment, (PixelLine{{213, 268}, {213, 384}}));
  EXPECT_EQ(pic.Strokes[4].Segment, (PixelLine{{208, 268}, {218, 268}}));
  ASSERT_EQ(pic.Labels.size(), 2u);
  EXPECT_EQ(pic.Labels[0].Text, "Ｘ：第1列（ラベル：x）");
  // The label box is 40 wide, centred on the group's x of 213, and 30 high on the bottom edge.
  EXPECT_EQ(pic.Labels[0].Box, (PixelRect{193, 450, 233, 480}));
  EXPECT_EQ(pic.Labels[1].Text, "Ｙ：第2列（ラベル：y）");
  EXPECT_EQ(pic.Title.Text, "群間変動（平均値±標準偏差）");
  EXPECT_EQ(pic.Title.Box, (PixelRect{10, 10, 630, 470}));
}

// Three groups divide the width into four equal parts of 160 pixels. Column 2 is not flagged, so
// it takes no place on the axis.
TEST(GroupLayout, OneFactorSpacesTheGroupsEvenly) {
  auto wb = Sheet({{"A", "1", "2", "3"}, {""}, {"B", "2", "3", "4"}, {"C", "5", "5", "5"}});
  wb->GroupFlags[1] = wb->GroupFlags[3] = wb->GroupFlags[4] = 1;
  const GroupGraphLayout g = ComputeGroupLayout(*wb, GroupGraphKind::OneFactor, 640, 480);
  ASSERT_EQ(g.Series.size(), 1u);
  ASSERT_EQ(g.Series[0].size(), 3u);
  EXPECT_EQ(g.ValueToX(g.Series[0][0].X), 160);
  EXPECT_EQ(g.ValueToX(g.Series[0][1].X), 320);
  EXPECT_EQ(g.ValueToX(g.Series[0][2].X), 480);
  // Three equal values have no spread, yet the group keeps its bar and both caps, which the stroke
  // count below includes.
  EXPECT_EQ(g.Series[0][2].Sd, 0.0);
  const GroupGraphPicture pic = DrawGroupGraph(g, *wb, 640, 480);
  ASSERT_EQ(pic.Labels.size(), 3u);
  EXPECT_EQ(pic.Labels[1].Text, "B");
  // Half the label width left of the group's centre: 320 - 20.
  EXPECT_EQ(pic.Labels[1].Box.Left, 300);
  // Per group: mark, bar, two caps; joining lines between neighbours.
  EXPECT_EQ(pic.Strokes.size(), 3u * 4 + 2);
}

TEST(GroupLayout, TwoFactorsShiftEachSeriesAndDrawALegend) {
  auto wb = TwoFactorSheet();
  const GroupGraphLayout g = ComputeGroupLayout(*wb, GroupGraphKind::TwoFactors, 640, 480);
  ASSERT_EQ(g.Series.size(), 2u);
  EXPECT_EQ(g.A, 3);
  EXPECT_EQ(g.B, 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.ValueToX(g.Series[0][i].X), 160 * (i + 1));
    // The second series is moved 4 pixels to the right, so that bars of the same level of A do not
    // cover each other.
    EXPECT_EQ(g.ValueToX(g.Series[1][i].X), 160 * (i + 1) + 4);
  }
  const GroupGraphPicture pic = DrawGroupGraph(g, *wb, 640, 480);
  ASSERT_EQ(pic.Legend.size(), 2u);
  EXPECT_EQ(pic.Legend[0].Text, "雄");
  EXPECT_EQ(pic.Legend[0].Box.Left, 40);
  EXPECT_EQ(pic.Legend[0].Box.Top, 15);
  EXPECT_EQ(pic.Legend[1].Text, "雌");
  // Legend rows are 20 pixels apart. Each has a mark of 10 by 10 pixels at x = 10 and its text
  // from x = 40.
  EXPECT_EQ(pic.Legend[1].Box.Top, 35);
  ASSERT_EQ(pic.LegendMarks.size(), 2u);
  EXPECT_EQ(pic.LegendMarks[0].Type, GroupStroke::Circle);
  EXPECT_EQ(pic.LegendMarks[0].Box, (PixelRect{10, 15, 20, 25}));
  EXPECT_EQ(pic.LegendMarks[1].Type, GroupStroke::Square);
  EXPECT_EQ(pic.LegendMarks[1].Fill, MarkFill::Black);
  EXPECT_EQ(pic.LegendMarks[1].Box, (PixelRect{10, 35, 20, 45}));
  ASSERT_EQ(pic.Labels.size(), 3u);
  EXPECT_EQ(pic.Labels[0].Text, "低");
  // A level without a name gets an empty label here, while the spoken description says A2.
  EXPECT_EQ(pic.Labels[1].Text, "");
}

// The shape alternates with the series number and the fill changes after every second one, so no
// two of the five series look alike.
TEST(GroupLayout, SeriesMarks) {
  const std::tuple<GroupStroke::Shape, MarkFill> marks[] = {
      {GroupStroke::Circle, MarkFill::Black}, {GroupStroke::Square, MarkFill::Black},
      {GroupStroke::Circle, MarkFill::Grey},  {GroupStroke::Square, MarkFill::Grey},
      {GroupStroke::Circle, MarkFill::White}};
  for (int j = 0; j < 5; ++j) {
    const GroupStroke m = SeriesMark(j, {});
    EXPECT_EQ(m.Type, std::get<0>(marks[j])) << j;
    EXPECT_EQ(m.Fill, std::get<1>(marks[j])) << j;
  }
}

// Both groups are 5 ± 0, so the range of values is 0 and gives nothing to scale by. The marks go
// to half the height, row 240, and their boxes start 3 pixels above it.
TEST(GroupLayout, EqualMeansWithoutSpreadSitOnTheMiddleRow) {
  auto wb = Sheet({{"", "5", "5", "5"}, {"", "5", "5", "5"}});
  const GroupGraphLayout g = ComputeGroupLayout(*wb, GroupGraphKind::TwoGroups, 640, 480);
  const GroupGraphPicture pic = DrawGroupGraph(g, *wb, 640, 480);
  EXPECT_EQ(pic.Strokes[0].Box.Top, 240 - 3);
  EXPECT_EQ(pic.Strokes[1].Box.Top, 240 - 3);
}

// The size is limited in both steps, the layout and the drawing. The second group shows it: its
// label is centred on 426, two thirds of 640, not on 666 as a width of 1000 would give.
TEST(GroupLayout, OversizedWindowsDrawInTheTopLeft640By480) {
  auto wb = Sheet({{"x", "1", "2", "3"}, {"y", "4", "5", "6"}});
  const GroupGraphLayout g = ComputeGroupLayout(*wb, GroupGraphKind::TwoGroups, 1000, 900);
  EXPECT_EQ(g.Width, 640);
  EXPECT_EQ(g.Height, 480);
  const GroupGraphPicture pic = DrawGroupGraph(g, *wb, 1000, 900);
  EXPECT_EQ(pic.Title.Box, (PixelRect{10, 10, 630, 470}));
  EXPECT_EQ(pic.Labels[1].Box, (PixelRect{406, 450, 446, 480}));
}

// The texts are kept and TooFewGroups tells the caller why there are no strokes.
TEST(GroupLayout, FewerThanThreeGroupsDrawOnlyTheTexts) {
  auto wb = Sheet({{"A", "1", "2", "3"}, {"B", "2", "3", "4"}});
  wb->GroupFlags[1] = wb->GroupFlags[2] = 1;
  const GroupGraphLayout g = ComputeGroupLayout(*wb, GroupGraphKind::OneFactor, 640, 480);
  const GroupGraphPicture pic = DrawGroupGraph(g, *wb, 640, 480);
  EXPECT_TRUE(pic.TooFewGroups);
  EXPECT_TRUE(pic.Strokes.empty());
  EXPECT_EQ(pic.Labels.size(), 2u);
}

// The used cells must form a full rectangle from cell (1, 1), with at least two levels of B and
// enough values in each column. Each case breaks one of these rules on a fresh sheet, so no edit
// reaches the next case.
TEST(GroupLayout, TwoFactorDesignChecks) {
  struct Case {
    const char* name;
    void (*edit)(Workbook&);
    bool valid;
  } cases[] = {
      {"3 x 2 rectangle", [](Workbook&) {}, true},
      {"cell (1, 1) unset", [](Workbook& wb) { wb.TwoFactorGrid[0][0] = Workbook::kUnset; }, false},
      {"hole in the rectangle", [](Workbook& wb) { wb.TwoFactorGrid[1][1] = Workbook::kUnset; }, false},
      {"entry outside the rectangle", [](Workbook& wb) { wb.TwoFactorGrid[4][4] = 1; }, false},
      {"one level of B", [](Workbook& wb) {
         // What remains is a full 3 x 1 rectangle, so this case fails on the number of series
         // alone.
         for (int i = 0; i < 3; ++i) wb.TwoFactorGrid[i][1] = Workbook::kUnset;
       }, false},
      {"a cell of two values", [](Workbook& wb) { wb.Columns[5].ClearCell(3); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto wb = TwoFactorSheet();
    c.edit(*wb);
    EXPECT_EQ(TwoFactorDesignValid(*wb), c.valid);
    // A design that stopped fitting after the command is not read.
    EXPECT_EQ(ComputeGroupLayout(*wb, GroupGraphKind::TwoFactors, 640, 480).Laid, c.valid);
  }
}

// Each kind fails for its own reason: column 2 has only two values, only two columns are flagged,
// and no grid is set. The order of the messages follows the order of the calls.
TEST(GroupGraphCommands, RefuseBadSettings) {
  auto wb = Sheet({{"", "1", "2", "3"}, {"", "1", "2"}, {"", "1", "2", "3"}});
  wb->GroupFlags[1] = wb->GroupFlags[3] = 1;
  test::ScriptedHost host;
  GroupGraphCommand(*wb, host, GroupGraphKind::TwoGroups);
  GroupGraphCommand(*wb, host, GroupGraphKind::OneFactor);
  GroupGraphCommand(*wb, host, GroupGraphKind::TwoFactors);
  EXPECT_EQ(host.Texts(), (std::vector<std::string>{"データ数が少なすぎます。", "データ設定が正しくありません。",
                                                    "データ設定が正しくありません。"}));
  EXPECT_EQ(wb->View, ViewMode::Sheet);
}

// Showing a group graph changes no saved data, so Modified stays false, unlike after the histogram
// and scatter commands. The serial goes up by one with the accepted command.
TEST(GroupGraphCommands, StoreTheKindWithoutMarkingModified) {
  auto wb = TwoFactorSheet();
  test::ScriptedHost host;
  const int serial = wb->Graphs.GroupGraphSerial;
  GroupGraphCommand(*wb, host, GroupGraphKind::TwoFactors);
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_EQ(wb->Graphs.GroupKind, GroupGraphKind::TwoFactors);
  EXPECT_EQ(wb->Graphs.GroupGraphSerial, serial + 1);
  EXPECT_EQ(wb->View, ViewMode::GroupGraph);
  EXPECT_FALSE(wb->Modified);
  wb->View = ViewMode::Sheet;
  // Columns 1 and 2 of the same sheet also serve as two groups, so the new kind replaces the old
  // one.
  GroupGraphCommand(*wb, host, GroupGraphKind::TwoGroups);
  EXPECT_EQ(wb->Graphs.GroupKind, GroupGraphKind::TwoGroups);
}

}  // namespace
}  // namespace dalvora
