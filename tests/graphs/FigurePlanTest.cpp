// The figures' scales and plans in the core: round ticks covering the data,
// their numbers, and what each graph hands to the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ScriptedHost.h"
#include "Sheet.h"
#include "graphs/layout/AxisTicks.h"
#include "graphs/layout/FigurePlan.h"
#include "graphs/layout/GraphCommands.h"

namespace dalvora {
namespace {

TEST(AxisTicks, RoundStepsCoverTheRange) {
  struct Case {
    const char* name;
    double lo, hi;
    int maxTicks;
    double step;
    std::vector<std::string> numbers;
  } cases[] = {
      {"0 to 10", 0, 10, 6, 2, {"0", "2", "4", "6", "8", "10"}},
      {"tight fit of ones", 0.3, 4.6, 6, 1, {"0", "1", "2", "3", "4", "5"}},
      {"fifths of a unit", 0.13, 0.87, 6, 0.2, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {"negative to positive", -2.2, 5.7, 10, 1, {"-3", "-2", "-1", "0", "1", "2", "3", "4", "5", "6"}},
      {"thousands", 1200, 9800, 6, 2000, {"0", "2000", "4000", "6000", "8000", "10000"}},
      {"upside down is the same range", 10, 0, 6, 2, {"0", "2", "4", "6", "8", "10"}},
      {"one value", 5, 5, 5, 0.5, {"4.5", "5.0", "5.5"}},
      {"one tick too many takes the next step", -2.2, 5.7, 9, 2, {"-4", "-2", "0", "2", "4", "6"}},
      {"all zero: 1 either side", 0, 0, 5, 0.5, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
      {"not a number: as all zero", NAN, 1, 5, 0.5, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AxisTicks t = RoundTicks(c.lo, c.hi, c.maxTicks);
    EXPECT_DOUBLE_EQ(t.Step, c.step);
    std::vector<std::string> numbers;
    for (double v : t.Values) numbers.push_back(TickNumber(v, t.Decimals));
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_LE(static_cast<int>(t.Values.size()), c.maxTicks);
  }
}

TEST(AxisTicks, NumbersAndDecimals) {
  EXPECT_EQ(TickNumber(-0.0, 1), "0.0");
  EXPECT_EQ(TickNumber(-1e-17, 2), "0.00");  // a step's rounding left behind
  EXPECT_EQ(TickNumber(-0.5, 1), "-0.5");
  EXPECT_EQ(DecimalsFor({1.5, 2.6, 3.7}), 1);
  EXPECT_EQ(DecimalsFor({4.17, 4.558, 4.946}), 3);
  EXPECT_EQ(DecimalsFor({0, 10, 20}), 0);
  // 1/3 steps get 4 decimals: within a thousandth of a class.
  EXPECT_EQ(DecimalsFor({0.0, 1.0 / 3, 2.0 / 3}), 4);
}

TEST(FigurePlan, HistogramKeepsItsBoundariesAndCountsFromTheCommand) {
  auto wb = test::Sheet({{"長さ", "1", "2", "3", "4"}});
  test::ScriptedHost host;
  HistogramCommand(*wb, host);
  const HistogramTally& h = wb->Graphs.Histogram;
  EXPECT_EQ(h.Column, 1);
  EXPECT_DOUBLE_EQ(h.Min, 1.0);
  EXPECT_DOUBLE_EQ(h.Width, 0.6);
  // Data typed after the count do not change the figure, as they do not the view.
  wb->Columns[1].SetText(5, "100");
  const FigurePlan p = PlanFigure(*wb, 127, FigureSettings{});
  ASSERT_TRUE(p.Ok);
  ASSERT_EQ(p.Bars.size(), 5u);
  EXPECT_EQ(p.X.TickTexts, (std::vector<std::string>{"1.0", "1.6", "2.2", "2.8", "3.4", "4.0"}));
  EXPECT_EQ(p.Bars[2].Count, 0);
  EXPECT_EQ(p.X.Title, "長さ");
  EXPECT_EQ(p.Y.TickTexts.front(), "0");
  EXPECT_EQ(p.Y.TickTexts.back(), "1");
}

TEST(FigurePlan, DegenerateDataStillGetScales) {
  test::ScriptedHost host;
  auto zeros = test::XYSheet({0, 0, 0}, {0, 0, 0});
  zeros->Graphs.SetCurveType(0);
  const FigurePlan scatter = PlanFigure(*zeros, 103, FigureSettings{});
  ASSERT_TRUE(scatter.Ok);
  EXPECT_GE(scatter.X.Ticks.size(), 2u);
  EXPECT_TRUE(scatter.Curve.empty());  // all X equal: no line, as in the view
  EXPECT_TRUE(scatter.Box.empty());

  auto same = test::Sheet({{"", "3", "3", "3", "3"}});
  HistogramCommand(*same, host);
  const FigurePlan histogram = PlanFigure(*same, 127, FigureSettings{});
  ASSERT_TRUE(histogram.Ok);
  EXPECT_GT(histogram.Bars[0].Right, histogram.Bars[0].Left);
  EXPECT_EQ(histogram.Bars[0].Count, 4);

  auto flat = test::XYSheet({2, 2, 2}, {2, 2, 2});
  GroupGraphCommand(*flat, host, 0);
  const FigurePlan groups = PlanFigure(*flat, 128, FigureSettings{});
  ASSERT_TRUE(groups.Ok);
  EXPECT_LT(groups.Y.Lo, 2.0);
  EXPECT_GT(groups.Y.Hi, 2.0);
}

TEST(FigurePlan, FigureOfTheViewShown) {
  auto wb = test::Sheet({});
  const std::pair<int, int> views[] = {{kSheetView, 0}, {kResultView, 0}, {kHistogramView, 127},
                                       {kScatterView, 103}, {kTwoFactorView, 0}};
  for (auto [view, command] : views) {
    wb->ViewMode = view;
    EXPECT_EQ(FigureCommandOfView(*wb), command) << view;
  }
  wb->ViewMode = kGroupGraphView;
  for (auto [kind, command] : {std::pair{0, 128}, std::pair{1, 126}, std::pair{2, 129}}) {
    wb->Graphs.GroupGraphKind = kind;
    EXPECT_EQ(FigureCommandOfView(*wb), command);
  }
}

}  // namespace
}  // namespace dalvora
