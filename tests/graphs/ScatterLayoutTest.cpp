/*
 * Checks the scatter plot: the scale, the axes, the dots, the fitted curve and its texts.
 * PlanScatter does the whole computation from the workbook and the window size and returns a
 * picture; problems are put into that picture as a message. TellScatterProblems then shows the
 * message and changes the workbook, so it has to follow the planning. The smaller functions for
 * scale, axes, curve segments and test texts are also called directly, with numbers that can be
 * worked out by hand. The last test runs all three graph kinds on extreme values and window sizes.
 */
#include <gtest/gtest.h>

#include "ScriptedHost.h"
#include "Sheet.h"
#include "graphs/layout/GraphCommands.h"
#include "graphs/layout/GroupGraphLayout.h"
#include "graphs/layout/HistogramLayout.h"
#include "graphs/layout/ScatterLayout.h"
#include "model/Numbers.h"

namespace dalvora {
namespace {

using test::Sheet;

// The view is set because PlanScatter draws nothing in another one. The curve is set directly, as
// ScatterCommand would clear it.
std::unique_ptr<Workbook> ScatterSheet(const test::ColumnTexts& x, const test::ColumnTexts& y,
                                       int curve = GraphState::kNoCurve) {
  auto wb = Sheet({x, y});
  wb->View = ViewMode::Scatter;
  wb->Graphs.SetCurveType(curve);
  return wb;
}

// The largest absolute value among both columns is 4, so M = 4. The shorter side, 480, less 50
// pixels at each end leaves 380 for the range from -4 to 4, hence 380 / 8 = 47.5 pixels per unit.
TEST(ScatterScale, PutsTheWorkedExampleOnTheSquare) {
  auto wb = ScatterSheet({"x", "-2", "1", "3"}, {"y", "4", "-1", "2"});
  const ScatterPicture pic = PlanScatter(*wb, 640, 480);
  ASSERT_TRUE(pic.Drawn);
  EXPECT_DOUBLE_EQ(pic.Scale.M, 4.0);
  EXPECT_DOUBLE_EQ(pic.Scale.Scale, 47.5);
  EXPECT_EQ(pic.Scale.DataToX(0), 320);
  EXPECT_EQ(pic.Scale.DataToY(0), 240);
  ASSERT_EQ(pic.Dots.size(), 3u);
  // The point (3, 2): 320 + 3 * 47.5 = 462.5 is cut to 462, and 240 - 2 * 47.5 = 145, since pixel
  // rows grow downwards.
  EXPECT_EQ(pic.Dots[2], (PixelPoint{462, 145}));
  EXPECT_EQ(pic.Radius, 2);
  // Landscape: the axes are 380 long, centred; -M and +M fall on their ends.
  EXPECT_EQ(pic.Axes.Horizontal, (PixelLine{{130, 240}, {510, 240}}));
  EXPECT_EQ(pic.Axes.Vertical, (PixelLine{{320, 50}, {320, 430}}));
  EXPECT_EQ(pic.Scale.DataToX(-4), 130);
  // Labels stand 4 pixels right of and below the axis end or the origin; the Y label is 10 pixels
  // above the top end.
  EXPECT_EQ(pic.Axes.XLabel, (PixelPoint{514, 244}));
  EXPECT_EQ(pic.Axes.YLabel, (PixelPoint{324, 40}));
  EXPECT_EQ(pic.Axes.ZeroLabel, (PixelPoint{324, 244}));
}

// Here the width is the shorter side: 300 - 100 leaves axes of 200 pixels, and 200 / 8 = 25 per
// unit. A larger window is treated as 640 by 480, so the origin stays at 320 instead of moving to
// 600.
TEST(ScatterScale, PortraitAndOversizedWindows) {
  const ScatterAxes portrait = MakeScatterAxes(300, 400);
  EXPECT_EQ(portrait.Horizontal, (PixelLine{{50, 200}, {250, 200}}));
  EXPECT_EQ(portrait.Vertical, (PixelLine{{150, 100}, {150, 300}}));
  EXPECT_EQ(portrait.XLabel, (PixelPoint{254, 204}));
  EXPECT_EQ(portrait.YLabel, (PixelPoint{154, 90}));
  EXPECT_DOUBLE_EQ(MakeScatterScale(300, 400, 4).Scale, 25.0);

  const ScatterScale big = MakeScatterScale(1200, 900, 4);
  EXPECT_EQ(big.Width, 640);
  EXPECT_EQ(big.Height, 480);
  EXPECT_EQ(big.DataToX(0), 320);
}

// The shorter side decides the radius, and a window only 10 pixels wide still gets 1, so that dots
// do not vanish.
TEST(ScatterScale, DotRadiusIsAtLeastOnePixel) {
  EXPECT_EQ(DotRadius(150, 150), 1);
  EXPECT_EQ(DotRadius(640, 480), 2);
  EXPECT_EQ(DotRadius(10, 1000), 1);
}

// M is 0 here, so the scale is set to 0 instead of dividing by it, and every dot falls on the
// origin. The straight line is chosen too, but a fit with no spread in x is left out without a
// message.
TEST(ScatterScale, AllValuesZeroDrawAxesAndDotsOnTheOrigin) {
  auto wb = ScatterSheet({"x", "0", "0", "0"}, {"y", "0", "0", "0"}, 0);
  const ScatterPicture pic = PlanScatter(*wb, 640, 480);
  ASSERT_TRUE(pic.Drawn);
  EXPECT_EQ(pic.Scale.Scale, 0.0);
  for (const PixelPoint& dot : pic.Dots) EXPECT_EQ(dot, (PixelPoint{320, 240}));
  EXPECT_TRUE(pic.Curve.empty());
  EXPECT_TRUE(pic.Equation.empty());
  EXPECT_TRUE(pic.Message.empty());
}

TEST(ScatterCurve, SteepLineIsCutWhereItLeavesTheSquare) {
  const ScatterScale s = MakeScatterScale(640, 480, 4);
  // y = 10 x is inside only for |x| <= 0.4.
  const auto line = CurveSegments(kLineType, 10, 0, s);
  ASSERT_EQ(line.size(), 1u);
  // 0.4 * 47.5 = 19, so the ends lie near columns 301 and 339, on the lower and upper edge of the
  // square. One pixel of slack is allowed.
  EXPECT_NEAR(line[0].From.X, s.DataToX(-0.4), 1);
  EXPECT_NEAR(line[0].From.Y, s.DataToY(-4), 1);
  EXPECT_NEAR(line[0].To.X, s.DataToX(0.4), 1);
  EXPECT_NEAR(line[0].To.Y, s.DataToY(4), 1);
  // Steeper than one step can catch: not drawn at all.
  // y = 1e9 (x - 0.002) is inside only between two samples 0.004 apart.
  EXPECT_TRUE(CurveSegments(kLineType, 1e9, -2e6, s).empty());
}

// The step is M / 1000 = 0.01. Samples run from 10 down to 0.01, which makes 1000 points and 999
// segments; x = 0 is left out, as these curves are not defined or not usable there.
TEST(ScatterCurve, LogarithmicCurvesStartOneStepRightOfZero) {
  const ScatterScale s = MakeScatterScale(640, 480, 10);
  for (int type : {kLog10Type, kLnType, kPowerType}) {
    SCOPED_TRACE(type);
    // Small coefficients keep every sample inside: the whole range is drawn.
    const auto segments = CurveSegments(type, 0.1, 0.0, s);
    ASSERT_EQ(segments.size(), 999u);
    // Curves are sampled from right to left, so the first segment starts at +M.
    EXPECT_EQ(segments.front().From.X, s.DataToX(10));
    EXPECT_EQ(segments.back().To.X, s.DataToX(0.01));
  }
}

// These curves exist for negative x as well: from +4 to -4 in steps of 0.004 there are 2001
// samples and 2000 segments.
TEST(ScatterCurve, ExponentialCurvesCoverNegativeX) {
  const ScatterScale s = MakeScatterScale(640, 480, 4);
  for (int type : {kPowerOfTenType, kExpType}) {
    SCOPED_TRACE(type);
    const auto segments = CurveSegments(type, 0.1, 0.0, s);
    ASSERT_EQ(segments.size(), 2000u);
    EXPECT_EQ(segments.front().From.X, s.DataToX(4));
    EXPECT_EQ(segments.back().To.X, s.DataToX(-4));
  }
}

// 1 / x leaves the square near zero and comes back on the other side. A segment joining the two
// branches would be a false stroke across the Y axis.
TEST(ScatterCurve, ReciprocalBranchesNeverJoinAcrossZero) {
  const ScatterScale s = MakeScatterScale(640, 480, 10);
  const auto segments = CurveSegments(kReciprocalType, 1, 0, s);
  const int zero = s.DataToX(0);
  int left = 0, right = 0;
  for (const PixelLine& seg : segments) {
    EXPECT_EQ(seg.From.X < zero, seg.To.X < zero);
    (seg.From.X < zero ? left : right)++;
  }
  // Both counts are needed: with no segments, or with one branch missing, the loop above would
  // still pass.
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

// The sign of b decides how the text goes on: a plus, a minus, or no second term at all. For y =
// 1, 5, 7, 7 the mean is 5 and the slope 2, so b = 5 - 2 * 2.5 = 0; the line break in the expected
// text proves that nothing follows the x.
TEST(ScatterCurve, EquationTextsFollowTheSignOfTheDecidingCoefficient) {
  struct Case {
    const char* name;
    test::ColumnTexts y;
    const char* equation;
  } cases[] = {
      {"positive b", {"y", "3", "5", "8", "9"}, "y=2.100000x+1.000000"},
      {"zero b", {"y", "1", "5", "7", "7"}, "y=2.000000x\r\n"},
      {"negative b", {"y", "1", "3", "5", "8"}, "y=2.300000x-1.500000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto wb = ScatterSheet({"x", "1", "2", "3", "4"}, c.y, kLineType);
    const ScatterPicture pic = PlanScatter(*wb, 640, 480);
    EXPECT_NE(pic.Equation.find(c.equation), std::string::npos) << pic.Equation;
  }
  auto wb = ScatterSheet({"長さ", "1", "2", "3", "4"}, {"重さ", "3", "5", "8", "9"}, kLineType);
  // The products of deviations sum to 10.5, and the squares to 5 for x and 22.75 for y; 5 * 22.75
  // = 113.75.
  const double r = 10.5 / std::sqrt(113.75);
  EXPECT_EQ(PlanScatter(*wb, 640, 480).Equation,
            Format("X:第1列 長さ\r\nY:第2列 重さ\r\ny=2.100000x+1.000000\r\n相関係数r=%6.6f\r\n\r\n", r));
}

// The line is fitted to the logarithms, so its intercept is the logarithm of the factor. The text
// must show the factor itself, about 2, next to an exponent of about 1.
TEST(ScatterCurve, PowerCurveShowsTheBackTransformedFactor) {
  auto wb = ScatterSheet({"x", "1", "2", "3", "4", "5"}, {"y", "2", "4.01", "5.98", "8", "10.02"},
                         kPowerType);
  const ScatterPicture pic = PlanScatter(*wb, 640, 480);
  EXPECT_NE(pic.Equation.find("y=2.000"), std::string::npos) << pic.Equation;
  EXPECT_NE(pic.Equation.find("x^1.000"), std::string::npos) << pic.Equation;
  EXPECT_FALSE(pic.Curve.empty());
  // The values are their texts again once the curve is drawn.
  EXPECT_DOUBLE_EQ(wb->Columns[2].Value(2), 4.01);
  // The fit replaces the column values by their logarithms for a while, so both columns are
  // checked for being put back.
  EXPECT_DOUBLE_EQ(wb->Columns[1].Value(3), 3.0);
}

// Both limits are strict: p = 0.05 itself counts as no correlation at the 5% level. The two levels
// are judged apart, so 0.03 passes one and fails the other.
TEST(ScatterCurve, TestTextsByP) {
  EXPECT_EQ(CorrelationTestText(0.0012),
            "[両側検定]\r\n危険率：p=0.0012\r\n有意水準５％相関関係あり\r\n有意水準１％相関関係あり\r\n\r\n");
  EXPECT_EQ(CorrelationTestText(0.03),
            "[両側検定]\r\n危険率：p=0.0300\r\n有意水準５％相関関係あり\r\n有意水準１％相関関係なし\r\n\r\n");
  EXPECT_EQ(CorrelationTestText(0.05),
            "[両側検定]\r\n危険率：p=0.0500\r\n有意水準５％相関関係なし\r\n有意水準１％相関関係なし\r\n\r\n");
  // Degenerate tests: a perfect fit and a fit through two points.
  EXPECT_EQ(CorrelationTestP(1.0, 5), 0.0);
  // Two points leave n - 2 = 0 degrees of freedom. That outweighs the perfect r, and p is 1.
  EXPECT_EQ(CorrelationTestP(-1.0, 2), 1.0);
}

// Each curve has its own limits: logarithms of x or y need values above 0, and the reciprocal
// needs x other than 0. Zero is refused for logarithms too, with the message about negative
// numbers.
TEST(ScatterCurve, FailedCheckTellsOnceAndLeavesTheValues) {
  struct Case {
    int type;
    test::ColumnTexts x, y;
    const char* message;
  } cases[] = {
      {kLog10Type, {"x", "0", "1", "2"}, {"y", "1", "2", "3"}, "Xに設定された列に負の数があります。計算できません。"},
      {kLnType, {"x", "-1", "1", "2"}, {"y", "1", "2", "3"}, "Xに設定された列に負の数があります。計算できません。"},
      {kPowerType, {"x", "1", "2", "3"}, {"y", "1", "-2", "3"}, "Yに設定された列に負の数があります。計算できません。"},
      {kPowerOfTenType, {"x", "1", "2", "3"}, {"y", "0", "2", "3"}, "Yに設定された列に負の数があります。計算できません。"},
      {kExpType, {"x", "1", "2", "3"}, {"y", "1", "-2", "3"}, "Yに設定された列に負の数があります。計算できません。"},
      {kReciprocalType, {"x", "1", "0", "3"}, {"y", "1", "2", "3"}, "Xに設定された列に0のﾃﾞｰﾀがあります。計算できません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto wb = ScatterSheet(c.x, c.y, c.type);
    test::ScriptedHost host;
    // Planning only records the message. This call shows it and clears the curve type, so that the
    // next repaint does not tell it again.
    TellScatterProblems(*wb, host, PlanScatter(*wb, 640, 480));
    EXPECT_EQ(host.Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(wb->Graphs.CurveType, GraphState::kNoCurve);
    EXPECT_FALSE(wb->Modified);
    EXPECT_EQ(wb->View, ViewMode::Scatter);
    for (int row = 1; row <= 3; ++row) {
      // A value that differs from its text would mean that a transformed value stayed behind after
      // the failure.
      EXPECT_EQ(wb->Columns[1].Value(row), TextToNumber(wb->Columns[1].CellText(row)));
      EXPECT_EQ(wb->Columns[2].Value(row), TextToNumber(wb->Columns[2].CellText(row)));
    }
    // The next drawing shows dots and axes only, and no message.
    const ScatterPicture again = PlanScatter(*wb, 640, 480);
    EXPECT_TRUE(again.Message.empty());
    EXPECT_TRUE(again.Curve.empty());
    EXPECT_EQ(again.Dots.size(), 3u);
  }
}

// Planning is not a pure read: with a curve selected it sets Modified, while dots and axes alone
// leave it as it is.
TEST(ScatterCurve, EachDrawingWithACurveMarksTheWorkbookModified) {
  auto wb = ScatterSheet({"x", "1", "2", "3"}, {"y", "2", "4", "7"});
  PlanScatter(*wb, 640, 480);
  EXPECT_FALSE(wb->Modified);
  wb->Graphs.SetCurveType(kLineType);
  PlanScatter(*wb, 640, 480);
  EXPECT_TRUE(wb->Modified);
}

// The fit is y = 2 with slope 0, which can be drawn. But r is 0 / 0 when y has no spread, so the
// equation and the test text are both left out.
TEST(ScatterCurve, ConstantYDrawsTheLineWithoutUndefinedTexts) {
  auto wb = ScatterSheet({"x", "1", "2", "3"}, {"y", "2", "2", "2"}, kLineType);
  const ScatterPicture pic = PlanScatter(*wb, 640, 480);
  EXPECT_EQ(pic.Curve.size(), 1u);
  EXPECT_TRUE(pic.Equation.empty());
  EXPECT_TRUE(pic.Test.empty());
}

TEST(ScatterView, UnpairedColumnsSwitchBackToTheSheet) {
  auto wb = ScatterSheet({"x", "1", "2", "3"}, {"y", "1", "2"});
  test::ScriptedHost host;
  const ScatterPicture pic = PlanScatter(*wb, 640, 480);
  EXPECT_FALSE(pic.Drawn);
  // The plan has left the view alone; the switch back to the sheet happens here, after the
  // message.
  TellScatterProblems(*wb, host, pic);
  EXPECT_EQ(host.Texts(), std::vector<std::string>{"Ｘ、Ｙが対応するデータになっていません。"});
  EXPECT_EQ(wb->View, ViewMode::Sheet);
  // Outside the scatter view nothing is drawn and nothing is said.
  const ScatterPicture hidden = PlanScatter(*wb, 640, 480);
  EXPECT_FALSE(hidden.Drawn);
  EXPECT_TRUE(hidden.Message.empty());
}

// Two pairs are enough for the command. It drops the curve of the earlier plot, so a new plot
// starts with dots only.
TEST(ScatterView, CommandClearsTheCurveAndShowsTheView) {
  auto wb = Sheet({{"x", "1", "2"}, {"y", "1", "2"}});
  wb->Graphs.SetCurveType(3);
  test::ScriptedHost host;
  ScatterCommand(*wb, host);
  EXPECT_EQ(wb->Graphs.CurveType, GraphState::kNoCurve);
  EXPECT_TRUE(wb->Modified);
  EXPECT_EQ(wb->View, ViewMode::Scatter);
  EXPECT_TRUE(host.Messages.empty());
  // 7 is past the last curve type and ends as no curve, while 6 is still accepted.
  wb->Graphs.SetCurveType(7);
  EXPECT_EQ(wb->Graphs.CurveType, GraphState::kNoCurve);
  wb->Graphs.SetCurveType(6);
  EXPECT_EQ(wb->Graphs.CurveType, 6);
}


// Extreme values and windows: every graph still lays out, with pixels an
// int holds, and the curve loops end.
TEST(GraphRobustness, ExtremeValuesAndTinyWindows) {
  // Among these are a range that overflows a double, values close to zero, zeros that logarithms
  // and reciprocals refuse, negative values and a column without spread.
  const test::ColumnTexts columns[] = {
      {"", "1e308", "-1e308", "1"}, {"", "1e-300", "2e-300", "3e-300"}, {"", "0", "0", "5"},
      {"", "-3", "-2", "-1"},       {"", "7", "7", "7"},                {"", "99999999999999999", "1", "2"},
  };
  // Sizes below 100 leave no room between the two margins of 50 pixels, and the last one is far
  // wider than it is high.
  const int sizes[][2] = {{0, 0}, {1, 1}, {99, 99}, {150, 150}, {2000, 50}};
  for (const auto& x : columns)
    for (const auto& y : columns) {
      // The pair is repeated, so that columns 1 to 4 can serve all graph kinds at once: as x and
      // y, as four flagged groups and as a 2 x 2 grid.
      auto wb = Sheet({x, y, x, y, {"", "1", "2", "3", "4"}});
      wb->View = ViewMode::Scatter;
      for (int c = 1; c <= 4; ++c) wb->GroupFlags[c] = 1;
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) wb->TwoFactorGrid[i][j] = 1 + i + 2 * j;
      for (const auto& size : sizes) {
        for (int type = kLineType; type <= kReciprocalType; ++type) {
          wb->Graphs.SetCurveType(type);
          const ScatterPicture pic = PlanScatter(*wb, size[0], size[1]);
          // The range from -M to +M in steps of M / 1000 gives at most 2000 segments, even where M
          // is huge or tiny.
          EXPECT_LE(pic.Curve.size(), 2000u);
        }
        for (GroupGraphKind kind : {GroupGraphKind::TwoGroups, GroupGraphKind::OneFactor, GroupGraphKind::TwoFactors}) {
          const GroupGraphLayout g = ComputeGroupLayout(*wb, kind, size[0], size[1]);
          // The result is not looked at; the call only has to come to an end without a crash.
          DrawGroupGraph(g, *wb, size[0], size[1]);
        }
        // Called directly, the count also takes columns of three values, which HistogramCommand
        // would refuse.
        LayoutHistogram(CountHistogram(*wb, 1), size[0], size[1]);
      }
    }
}

}  // namespace
}  // namespace dalvora
