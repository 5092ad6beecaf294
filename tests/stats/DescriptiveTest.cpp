/*
 * Checks the summary statistics of one column at two depths. The median and rank cases build a
 * small sheet, gather its column and pass the values straight to the calculation, while the report
 * and refusal cases run the command against a scripted host. Those command cases then inspect the
 * result text, the messages shown, the view and the modified flag.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ReportMatch.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "model/CommandTable.h"
#include "stats/Analyses.h"
#include "model/Cp932.h"
#include "stats/AnalysisInput.h"
#include "stats/Descriptive.h"

namespace dalvora {
namespace {

using test::ScriptedHost;

double MedianOf(const std::vector<std::string>& texts) {
  // Row 0 is the label row, so a blank label goes in front; without it the first number would be
  // taken as a caption.
  std::vector<std::string> column{""};
  column.insert(column.end(), texts.begin(), texts.end());
  auto wb = test::Sheet({column});
  return ValuesMedian(GatherColumn(*wb, 1).Values);
}

TEST(Descriptive, MedianByRanksWithTies) {
  EXPECT_EQ(MedianOf({"3", "1", "2"}), 2.0);
  EXPECT_EQ(MedianOf({"1", "2", "3", "4"}), 2.5);
  // Middle ranks 2 and 3 both belong to the tied 2s, and one of them holds the filler -999.
  // Averaging the raw entries would give (2 - 999) / 2 = -498.5 instead of 2.
  EXPECT_EQ(MedianOf({"1", "2", "2", "3"}), 2.0);
  EXPECT_EQ(MedianOf({"1", "1", "1", "1", "2", "3"}), 1.0);
  EXPECT_EQ(MedianOf({"1", "2", "2", "2", "3", "4"}), 2.0);
  EXPECT_EQ(MedianOf({"4", "", "x", "1", "3", "", "2", "9"}), 3.0);  // "x" is no data
  // Here the middle ranks fall in different tie groups, so both are averaged: (1 + 5) / 2 = 3.
  EXPECT_EQ(MedianOf({"5", "5", "1", "1"}), 3.0);
}

// The ranks the median reads come from the gathered values; at every rank
// they give the sheet's own ValueAtRank, to the sign of a zero: of a tie
// group the first value in row order, -999 at the ranks a tie group skips.
TEST(Descriptive, RanksOfGatheredValuesAreTheSheets) {
  const std::vector<std::vector<std::string>> columns = {
      {"3", "1", "2"},
      {"1", "2", "3", "4"},
      {"2", "2", "1", "2", "3", "3"},
      {"5", "5", "5", "5", "5"},
      {"4", "", "x", "1", "3", "", "2", "9", "-", "1"},
      {"-0", "0", "1"},
      {"0", "-0", "1"},
      {"7", "-0", "0", "-3", "0", "-0", "7", "-3e2"},
      {"1.5"},
      {},
  };
  for (const auto& texts : columns) {
    std::vector<std::string> column{""};
    column.insert(column.end(), texts.begin(), texts.end());
    auto wb = test::Sheet({column});
    const ColumnValues gathered = GatherColumn(*wb, 1);
    const std::vector<double> byRank = ValuesByRank(gathered.Values);
    // Stops before the loop indexes the vector if the sizes differ; an empty column passes with no
    // rank to compare.
    ASSERT_EQ(byRank.size(), gathered.Values.size());
    for (int k = 1; k <= static_cast<int>(byRank.size()); ++k) {
      const double sheet = wb->Columns[1].ValueAtRank(k);
      EXPECT_EQ(byRank[k - 1], sheet) << texts.size() << " values, rank " << k;
      // -0 == 0 holds, so the comparison above cannot tell which zero of a tie was kept; the sign
      // bit can.
      EXPECT_EQ(std::signbit(byRank[k - 1]), std::signbit(sheet)) << texts.size() << " values, rank " << k;
    }
  }
}

TEST(Descriptive, MedianKeepsTheFirstZeroOfATie) {
  EXPECT_TRUE(std::signbit(MedianOf({"-0", "0", "1"})));
  EXPECT_FALSE(std::signbit(MedianOf({"0", "-0", "1"})));
  // With no values at all the median is the filler -999.
  EXPECT_EQ(MedianOf({}), -999.0);
}

TEST(Descriptive, ReportForALabelledColumnWithGaps) {
  auto wb = test::Sheet({{"体重", "3", "", "5", "メモ", "", "4", "-"}, {"x", "1", "2"}});
  // "メモ" is two-byte text and so a data cell worth 0.
  wb->SetCurrentCell(1, 2);
  ScriptedHost host;
  // The data are 3, 5, 0 and 4: mean 3, median (3 + 4) / 2, squared deviations 0 + 4 + 9 + 1 = 14.
  // The deviations are sqrt(14/4) and sqrt(14/3), and the standard error is the latter over
  // sqrt(4).
  ASSERT_EQ(DescriptiveStatistics(*wb, host), Outcome::Reported);
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_REPORT(wb->Results.View(),
                "<<< 基本統計量 >>>\r\n"
                "第1列：体重\r\n\r\n"
                "----------------------------------------------------------------------------\r\n"
                "個数　\t\t平均値　\t最大値　\t最小値  \t中央値\r\n"
                "----------------------------------------------------------------------------\r\n"
                " 4\t\t3.000000\t5.000000\t0.000000\t3.500000\r\n"
                "----------------------------------------------------------------------------\r\n\r\n"
                "----------------------------------------------------------------------------\r\n"
                "標準偏差　　\t不偏標準偏差\t標準誤差\r\n"
                "----------------------------------------------------------------------------\r\n"
                "1.870829\t2.160247\t1.080123\r\n"
                "----------------------------------------------------------------------------\r\n\r\n");
  EXPECT_TRUE(wb->Modified);
  EXPECT_EQ(wb->View, ViewMode::Result);
  EXPECT_EQ(host.ViewChanges, 1);
}

TEST(Descriptive, UnlabelledColumnOfEqualValuesPrintsZeroDeviations) {
  // 0.1 has no exact binary form, so rounding could leave a variance slightly below zero, whose
  // square root is nan.
  auto wb = test::Sheet({{"", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1"}});
  ScriptedHost host;
  ASSERT_EQ(RunAnalysis(cmd::Descriptive, *wb, host), Outcome::Reported);
  const std::string text = wb->Results.Text();
  EXPECT_NE(text.find(Sj("第1列：\r\n\r\n")), std::string::npos);
  EXPECT_NE(text.find("0.000000\t0.000000\t0.000000\r\n"), std::string::npos);
  EXPECT_EQ(text.find("nan"), std::string::npos);
}

TEST(Descriptive, RefusalsLeaveTheBufferEmptyAndTheViewAlone) {
  struct Case {
    int Col;
    std::vector<std::string> Texts;
    const char* Message;
  } cases[] = {
      {0, {"", "1", "2", "3"}, "計算したい列を選択してください。"},
      {1, {"label", "1", "caption", "", "-"}, "データが少なすぎます。"},
      {1, {"label", "1", "2", "", "+"}, "データが少なすぎます。"},
  };
  for (const Case& c : cases) {
    auto wb = test::Sheet({c.Texts});
    wb->SetCurrentCell(c.Col, 1);
    wb->Results.Append("old report\r\n");
    ScriptedHost host;
    // The old report makes the command ask about saving before it looks at the data, hence two
    // messages in this order.
    host.Answers = {Answer::DontSave};  // do not save the old report
    EXPECT_EQ(DescriptiveStatistics(*wb, host), Outcome::Refused);
    ASSERT_EQ(host.Messages.size(), 2u);
    EXPECT_EQ(host.Messages[0].Text, "これまでの結果をテキストファイルとして保存しますか。");
    EXPECT_EQ(host.Messages[1].Text, c.Message);
    EXPECT_EQ(host.Messages[1].Caption, "");
    EXPECT_EQ(host.Messages[1].Kind, Buttons::Ok);
    // The old text is discarded even though the command then refuses.
    EXPECT_EQ(wb->Results.Length(), 0);
    EXPECT_EQ(wb->View, ViewMode::Sheet);
    EXPECT_FALSE(wb->Modified);
  }
}

}  // namespace
}  // namespace dalvora
