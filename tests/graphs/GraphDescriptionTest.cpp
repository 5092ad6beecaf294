// Graphs told in words: the kind, the columns, the counts and the numbers
// of the figure plan, as a screen reader says them.
#include <gtest/gtest.h>

#include <cmath>

#include "ScriptedHost.h"
#include "Sheet.h"
#include "graphs/layout/GraphCommands.h"
#include "graphs/layout/GraphDescription.h"

namespace dalvora {
namespace {

TEST(GraphDescription, ScatterSaysColumnsPointsAndTheFit) {
  auto wb = test::XYSheet({1, 2, 3, 4}, {3.1, 5.2, 7.3, 9.4}, "長さ", "重さ");
  EXPECT_EQ(DescribeGraph(*wb, 103).Name, "Ｘ、Ｙの散布図");
  EXPECT_EQ(DescribeGraph(*wb, 103).Description, "X：第1列 長さ、Y：第2列 重さ、4点。");
  wb->Graphs.SetCurveType(0);
  EXPECT_EQ(DescribeGraph(*wb, 103).Description,
            "X：第1列 長さ、Y：第2列 重さ、4点。y=2.100000x+1.000000。相関係数r=1.000000。");
}

TEST(GraphDescription, AGraphThatCannotBeDrawnSaysWhy) {
  auto wb = test::XYSheet({1, 2, 3}, {1, 2});
  EXPECT_EQ(DescribeGraph(*wb, 103).Description, "Ｘ、Ｙが対応するデータになっていません。");
  EXPECT_EQ(DescribeGraph(*wb, 127).Description, "データが少なすぎます。");  // nothing counted yet
}

TEST(GraphDescription, AFailingCurveIsToldAndLeftForTheViewToTell) {
  auto wb = test::XYSheet({-1, 2, 3}, {1, 2, 3});
  wb->Graphs.SetCurveType(1);  // log10 x: not for x <= 0
  wb->Modified = false;
  const GraphWords words = DescribeGraph(*wb, 103);
  EXPECT_FALSE(words.Description.empty());
  EXPECT_EQ(words.Description.find("第1列"), std::string::npos);  // the message, not the plot
  EXPECT_EQ(wb->Graphs.CurveType, 1);
  EXPECT_FALSE(wb->Modified);
}

TEST(GraphDescription, HistogramSaysEachClassWithItsBoundaries) {
  auto wb = test::Sheet({{"長さ", "1", "2", "3", "4"}});
  test::ScriptedHost host;
  HistogramCommand(*wb, host);
  const GraphWords words = DescribeGraph(*wb, 127);
  EXPECT_EQ(words.Name, "ヒストグラム");
  // A value on a boundary counts in the lower class, as the bars show it.
  EXPECT_EQ(words.Description,
            "第1列 長さ、4個のデータ、5階級。1.0～1.6：1個、1.6～2.2：1個、2.2～2.8：0個、2.8～3.4：1個、"
            "3.4～4.0：1個。");
}

TEST(GraphDescription, GroupGraphSaysEachMeanAndSd) {
  auto wb = test::XYSheet({1, 2, 3}, {4, 6, 8}, "前", "後");
  const GraphWords words = DescribeGraph(*wb, 128);
  EXPECT_EQ(words.Name, "群間変動のｸﾞﾗﾌ（２群間）");
  EXPECT_EQ(words.Description, "2群。前 平均 2 ± 1、後 平均 6 ± 2。");
  EXPECT_EQ(DescribeGraph(*wb, 129).Name, "群間変動のｸﾞﾗﾌ（２因子）");
}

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
