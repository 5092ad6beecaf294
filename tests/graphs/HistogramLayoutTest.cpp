/*
 * Checks the histogram from the values of a column to the pixels of its bars. CountHistogram sorts
 * the values into classes of equal width and returns a tally, and LayoutHistogram turns a tally
 * into bars and a base line without looking at the workbook. HistogramCommand joins the first step
 * to the program: it counts the current column, stores the tally in the workbook and switches the
 * view, or gives a message and changes nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ScriptedHost.h"
#include "Sheet.h"
#include "graphs/layout/GraphCommands.h"
#include "graphs/layout/HistogramLayout.h"

namespace dalvora {
namespace {

using test::Sheet;

// Only the first Classes entries belong to the tally; the array behind them is longer.
std::vector<int> Counts(const HistogramTally& h) {
  return std::vector<int>(h.Counts, h.Counts + h.Classes);
}

// The first text of a column is its label. From 0 to 5 the width is 1, so 0 and 1 both land in the
// first class. Equal values give a width of 0 and all go to the first class. In the last case max
// - min overflows to infinity, yet the width must come out as 4e307, which puts 0 and 1 in the
// middle class.
TEST(HistogramCounting, ClassesAndCounts) {
  struct Case {
    const char* name;
    test::ColumnTexts column;
    std::vector<int> counts;
  } cases[] = {
      {"1 to 4", {"", "1", "2", "3", "4"}, {1, 1, 0, 1, 1}},
      {"0 to 5, boundaries go to the lower class", {"", "0", "1", "2", "3", "4", "5"}, {2, 1, 1, 1, 1}},
      {"all equal", {"", "3", "3", "3", "3"}, {4, 0, 0, 0, 0}},
      {"gaps and text are not data", {"", "1", "", "x", "2", "3", "4"}, {1, 1, 0, 1, 1}},
      {"a range beyond the largest double", {"", "-1e308", "0", "1", "1e308"}, {1, 0, 2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto wb = Sheet({c.column});
    EXPECT_EQ(Counts(CountHistogram(*wb, 1)), c.counts);
  }
}

// The count is the whole part of the root of n plus 1, held between 5 and 10: 24 gives 4 + 1 = 5,
// 25 gives 6, and 100 would give 11 but stays at 10.
TEST(HistogramCounting, ClassCountGrowsWithTheRootOfN) {
  const std::pair<int, int> cases[] = {{4, 5}, {24, 5}, {25, 6}, {35, 6}, {36, 7}, {48, 7},
                                       {49, 8}, {63, 8}, {64, 9}, {80, 9}, {81, 10}, {100, 10}, {300, 10}};
  for (auto [n, k] : cases) EXPECT_EQ(HistogramClassCount(n), k) << n;
}

TEST(HistogramCounting, LargestValueStaysInTheLastClassWhenTheTopBoundaryRoundsDown) {
  auto wb = Sheet({{"", "0.1", "0.2", "0.25", "0.3"}});
  const double min = wb->ColumnMin(1), max = wb->ColumnMax(1);
  // Checks the premise first: with other data or arithmetic the top boundary might reach max, and
  // the test would pass without showing anything.
  ASSERT_LT(min + 5 * ((max - min) / 5), max) << "the data no longer exercise the rounding";
  const HistogramTally h = CountHistogram(*wb, 1);
  // w = 0.04: 0.2 lies above b_2 = 0.18; 0.3 lies above the computed b_5.
  EXPECT_EQ(Counts(h), (std::vector<int>{1, 0, 1, 1, 1}));
  // A search for the first boundary not below 0.3 would run past the fifth class and count it
  // here.
  EXPECT_EQ(h.Counts[5], 0);
}

// The tally is filled by hand, so a counting error cannot show up here.
TEST(HistogramBarsLayout, FiveClassesOn640By480) {
  HistogramTally h;
  h.Classes = 5;
  const int counts[] = {1, 1, 0, 1, 1};
  std::copy(counts, counts + 5, h.Counts);
  const HistogramBars bars = LayoutHistogram(h, 640, 480);
  ASSERT_EQ(bars.Bars.size(), 5u);
  // A count of 1 is the largest, and its bar is 432 - 144 = 288 pixels high.
  EXPECT_EQ(bars.Bars[0], (PixelRect{48, 144, 146, 432}));
  EXPECT_EQ(bars.Bars[2].Top, 432);  // an empty class is a flat bar on the base
  EXPECT_EQ(bars.Base, (PixelLine{{48, 432}, {591, 432}}));
  EXPECT_EQ(bars.Bars[4].Right, bars.Base.To.X);
}

// An untouched tally has no classes and so no bars. With five classes but no counts the largest
// count is 0, which must not be divided by; the bars stay flat.
TEST(HistogramBarsLayout, NothingCountedDrawsNoBars) {
  EXPECT_TRUE(LayoutHistogram(HistogramTally{}, 640, 480).Bars.empty());
  HistogramTally zero;
  zero.Classes = 5;
  for (const PixelRect& bar : LayoutHistogram(zero, 640, 480).Bars) EXPECT_EQ(bar.Top, bar.Bottom);
}

TEST(HistogramTitleText, WithAndWithoutLabel) {
  auto wb = Sheet({{""}, {""}, {""}, {"身長"}});
  EXPECT_EQ(HistogramTitle(*wb, 3), "第3列（ラベル：なし）のヒストグラム");
  EXPECT_EQ(HistogramTitle(*wb, 4), "第4列（ラベル：身長）のヒストグラム");
}

// Column 0 holds the row labels and cannot be counted. Column 1 has three values, one fewer than
// the four accepted in the next test. A refusal must leave the view, the tally and Modified as
// they were.
TEST(HistogramCommandTest, RefusesTheLabelColumnAndFewValues) {
  auto wb = Sheet({{"", "1", "2", "3"}});
  test::ScriptedHost host;
  wb->CurrentCol = 0;
  HistogramCommand(*wb, host);
  wb->CurrentCol = 1;
  HistogramCommand(*wb, host);
  EXPECT_EQ(host.Texts(), (std::vector<std::string>{"ヒストグラムを作成したい列のセルを選択してください。",
                                                    "データが少なすぎます。"}));
  EXPECT_EQ(wb->View, ViewMode::Sheet);
  EXPECT_EQ(wb->Graphs.Histogram.Classes, 0);
  EXPECT_FALSE(wb->Modified);
}

TEST(HistogramCommandTest, CountsAndShowsTheView) {
  auto wb = Sheet({{"", "1", "2", "3", "4"}});
  test::ScriptedHost host;
  HistogramCommand(*wb, host);
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_EQ(wb->View, ViewMode::Histogram);
  EXPECT_TRUE(wb->Modified);
  EXPECT_EQ(Counts(wb->Graphs.Histogram), (std::vector<int>{1, 1, 0, 1, 1}));
  // The command shows a picture only and writes no result text.
  EXPECT_TRUE(wb->Results.IsEmpty());
}

}  // namespace
}  // namespace dalvora
