// Graphs told in words: the kind, the columns, the counts and the numbers
// of the figure plan, as a screen reader says them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "ScriptedHost.h"
#include "Sheet.h"
#include "graphs/layout/GraphCommands.h"
#include "graphs/layout/GraphDescription.h"
#include "model/CommandTable.h"
#include "model/Cp932.h"

namespace dalvora {
namespace {

// The four points lie exactly on y = 2.1x + 1, so r is 1. With no curve the text stops after the
// point count; curve type 0 adds the fitted line and r.
TEST(GraphDescription, ScatterSaysColumnsPointsAndTheFit) {
  auto wb = test::XYSheet({1, 2, 3, 4}, {3.1, 5.2, 7.3, 9.4}, "長さ", "重さ");
  EXPECT_EQ(DescribeGraph(*wb, cmd::Scatter).Name, "Ｘ、Ｙの散布図");
  EXPECT_EQ(DescribeGraph(*wb, cmd::Scatter).Description, "X：第1列 長さ、Y：第2列 重さ、4点。");
  wb->Graphs.SetCurveType(0);
  EXPECT_EQ(DescribeGraph(*wb, cmd::Scatter).Description,
            "X：第1列 長さ、Y：第2列 重さ、4点。y=2.100000x+1.000000。相関係数r=1.000000。");
}

// Three values against two cannot be paired, so the reason takes the place of the description. The
// histogram words rely on the stored tally, which DescribeGraph does not fill by itself.
TEST(GraphDescription, AGraphThatCannotBeDrawnSaysWhy) {
  auto wb = test::XYSheet({1, 2, 3}, {1, 2});
  EXPECT_EQ(DescribeGraph(*wb, cmd::Scatter).Description, "Ｘ、Ｙが対応するデータになっていません。");
  EXPECT_EQ(DescribeGraph(*wb, cmd::Histogram).Description, "データが少なすぎます。");  // nothing counted yet
}

TEST(GraphDescription, AFailingCurveIsToldAndLeftForTheViewToTell) {
  auto wb = test::XYSheet({-1, 2, 3}, {1, 2, 3});
  wb->Graphs.SetCurveType(1);  // log10 x: not for x <= 0
  // Cleared so that the last check speaks only of what DescribeGraph did.
  wb->Modified = false;
  const GraphWords words = DescribeGraph(*wb, cmd::Scatter);
  EXPECT_FALSE(words.Description.empty());
  EXPECT_EQ(words.Description.find("第1列"), std::string::npos);  // the message, not the plot
  // If the description cleared the type, the next drawing would have no failed curve left to
  // report.
  EXPECT_EQ(wb->Graphs.CurveType, 1);
  EXPECT_FALSE(wb->Modified);
}

TEST(GraphDescription, HistogramSaysEachClassWithItsBoundaries) {
  auto wb = test::Sheet({{"長さ", "1", "2", "3", "4"}});
  test::ScriptedHost host;
  // The command must run first, as it stores the tally that is described. Here the class width is
  // (4 - 1) / 5 = 0.6, which gives the boundaries 1.0, 1.6, 2.2 and so on.
  HistogramCommand(*wb, host);
  const GraphWords words = DescribeGraph(*wb, cmd::Histogram);
  EXPECT_EQ(words.Name, "ヒストグラム");
  // A value on a boundary counts in the lower class, as the bars show it.
  EXPECT_EQ(words.Description,
            "第1列 長さ、4個のデータ、5階級。1.0～1.6：1個、1.6～2.2：1個、2.2～2.8：0個、2.8～3.4：1個、"
            "3.4～4.0：1個。");
}

// The SD divides by n - 1: 4, 6, 8 have mean 6 and squares summing to 8, so the SD is the root of
// 8 / 2, which is 2.
TEST(GraphDescription, GroupGraphSaysEachMeanAndSd) {
  auto wb = test::XYSheet({1, 2, 3}, {4, 6, 8}, "前", "後");
  const GraphWords words = DescribeGraph(*wb, cmd::GroupGraphTwo);
  EXPECT_EQ(words.Name, "群間変動のｸﾞﾗﾌ（２群間）");
  EXPECT_EQ(words.Description, "2群。前 平均 2 ± 1、後 平均 6 ± 2。");
  // The name follows from the command alone; no two-factor grid is set here.
  EXPECT_EQ(DescribeGraph(*wb, cmd::GroupGraphTwoFactor).Name, "群間変動のｸﾞﾗﾌ（２因子）");
}

TEST(GraphDescription, OneFactorGraphNamesItsColumns) {
  auto wb = test::Sheet({{"対照", "1", "2", "3"}, {"", "5"}, {"処理", "2", "4", "6"}, {"", "7", "8", "9"}});
  // Flags are indexed by column number from 1. Column 2 stays out, and column 4 has no label, so
  // it is called by its number.
  wb->GroupFlags[1] = wb->GroupFlags[3] = wb->GroupFlags[4] = 1;
  EXPECT_EQ(DescribeGraph(*wb, cmd::GroupGraphOneFactor).Description, "3群。対照 平均 2 ± 1、処理 平均 4 ± 2、第4列 平均 8 ± 1。");
  // Two flagged columns are left, one short of the three that this graph needs.
  wb->GroupFlags[4] = 0;
  EXPECT_EQ(DescribeGraph(*wb, cmd::GroupGraphOneFactor).Description, "データが少なすぎます。３列以上のデータを設定してください。");
}

TEST(GraphDescription, TwoFactorGraphSaysEachSeriesOfB) {
  // A = 3 levels across, B = 2 series; each column holds three values 1 apart.
  auto wb = test::Sheet({{"", "1", "2", "3"}, {"", "2", "3", "4"}, {"", "3", "4", "5"},
                         {"", "2", "3", "4"}, {"", "3", "4", "5"}, {"", "4", "5", "6"}});
  // Each grid cell holds a column number: i = 2, j = 1 gives 1 + 2 + 3 = 6.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) wb->TwoFactorGrid[i][j] = 1 + i + 3 * j;
  // Only the first level of each factor gets a name; the others are spoken as A2, A3 and B2.
  std::snprintf(wb->FactorANames[0], Workbook::kNameSize, "%s", Sj("低").c_str());
  std::snprintf(wb->FactorBNames[0], Workbook::kNameSize, "%s", Sj("雄").c_str());
  EXPECT_EQ(DescribeGraph(*wb, cmd::GroupGraphTwoFactor).Description,
            "A 3水準、B 2水準。雄：低 平均 2 ± 1、A2 平均 3 ± 1、A3 平均 4 ± 1。"
            "B2：低 平均 3 ± 1、A2 平均 4 ± 1、A3 平均 5 ± 1。");
}

// Four significant digits are kept, but whole digits are not rounded away: 12345.6 gives 12346,
// not 12350. Tiny values stay in plain decimals until they are as good as 0, and NaN is told as a
// dash.
TEST(GraphDescription, NumbersKeepFourDigitsWithoutExponents) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0"},           {5.18, "5.18"},         {-2.5, "-2.5"},   {1.0 / 3, "0.3333"},
      {1234.567, "1235"},   {12345.6, "12346"},     {2.0, "2"},       {0.000123456, "0.0001235"},
      {-0.00001, "-0.00001"}, {1e-20, "0"},         {NAN, "-"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(SpokenNumber(value), text) << value;
}

}  // namespace
}  // namespace dalvora
