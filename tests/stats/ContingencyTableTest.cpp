// Chi-square test of independence: expected statistics worked out by hand
// from the textbook formulas, p values from the chi-square tail of the same
// approximation computed separately.
#include <gtest/gtest.h>

#include <string>

#include "../support/ReportMatch.h"
#include "../support/ScriptedHost.h"
#include "../support/Sheet.h"
#include "stats/AnalysisInput.h"
#include "stats/Analyses.h"
#include "stats/ContingencyTable.h"

namespace dalvora {
namespace {

using test::ScriptedHost;
using test::Sheet;

void Select(Workbook& wb, int c1, int r1, int c2, int r2) {
  wb.CurrentCol = c1;
  wb.CurrentRow = r1;
  wb.SelEndCol = c2;
  wb.SelEndRow = r2;
}

std::string Report(const char* range, const char* resultLine, const char* judgement) {
  return std::string("<<< カイ２乗検定 >>>\r\n選択されたセル範囲：") + range +
         "\r\n\r\n自由度\t\tT-Value\t危険率\r\n"
         "------------------------------------------------------------\r\n" +
         resultLine + "仮説：列方向の因子と行方向の因子は独立である。\r\n\r\n" + judgement;
}

constexpr const char* kBoth = "判定：有意水準５％仮説を棄却 １％仮説を棄却\r\n\r\n";
constexpr const char* kFive = "判定：有意水準５％仮説を棄却 １％仮説を採択\r\n\r\n";
constexpr const char* kNeither = "判定：有意水準５％仮説を採択 １％仮説を採択\r\n\r\n";

struct Case {
  const char* Name;
  std::vector<test::ColumnTexts> Columns;
  const char* Range;
  const char* ResultLine;
  const char* Judgement;
};

TEST(ChiSquare, ReportsEachBranch) {
  const Case cases[] = {
      // N = 100, D = -200, M = 30*70*40*60: 100*40000/5040000, no correction.
      {"all counts at least 5", {{"A", "10", "30"}, {"B", "20", "40"}}, "C1R1-C2R2",
       "1\t\t0.793651\tp=0.3730\r\n\r\n", kNeither},
      // Yates: N = 94, |D| = 440, M = 24*70*34*60: 94*(440-47)^2/3427200.
      {"a count below 5", {{"A", "4", "30"}, {"B", "20", "40"}}, "C1R1-C2R2",
       "1\t\t4.236171*\tp=0.0396\r\n\r\n", kFive},
      // |D| = 2 < N/2 = 5: (2 - 5)^2 is squared, 10*9/504, not clamped to 0.
      {"|ad - bc| below N/2", {{"A", "1", "3"}, {"B", "2", "4"}}, "C1R1-C2R2",
       "1\t\t0.178571\tp=0.6726\r\n\r\n", kNeither},
      // 60*400^2/(30^4) = 6.666667.
      {"p between 0.0001 and 0.01", {{"A", "20", "10"}, {"B", "10", "20"}}, "C1R1-C2R2",
       "1\t\t6.666667**\tp=0.0098\r\n\r\n", kBoth},
      // 110*2475^2/55^4 = 73.636364.
      {"p below 0.0001", {{"A", "50", "5"}, {"B", "5", "50"}}, "C1R1-C2R2",
       "1\t\t73.636364**\tp<0.0001\r\n\r\n", kBoth},
      // Two columns by three rows, general formula: N = 110,
      // sum x^2/(C R) = 1.113889..., 110*(that - 1) = 12.527778, df 2.
      {"2 x 3 table", {{"A", "10", "20", "30"}, {"B", "20", "20", "10"}}, "C1R1-C2R3",
       "2\t\t12.527778**\tp=0.0019\r\n\r\n", kBoth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto wb = Sheet(c.Columns);
    const int rows = static_cast<int>(c.Columns[0].size()) - 1;
    Select(*wb, 1, 1, static_cast<int>(c.Columns.size()), rows);
    ScriptedHost host;
    EXPECT_EQ(ChiSquareTest(*wb, host), Outcome::Reported);
    EXPECT_REPORT(wb->Results.View(), Report(c.Range, c.ResultLine, c.Judgement));
    EXPECT_TRUE(host.Messages.empty());
    EXPECT_TRUE(wb->Modified);
    EXPECT_EQ(wb->View, ViewMode::Result);
  }
}

// A table needs no workbook: Columns[c][r] is column C1 + c, row R1 + r.
// The statistic against the Pearson sum of (O - E)^2 / E worked out here,
// and the 2 x 2 form against n (ad - bc)^2 / (row and column totals).
TEST(ChiSquare, ComputesOnAGatheredTable) {
  const CellTable threeByTwo{2, 5, 4, 6, {{10, 30}, {20, 15}, {40, 25}}};
  const ChiSquareResult r = ComputeChiSquare(threeByTwo);
  EXPECT_EQ(r.Df, 2);
  EXPECT_EQ(r.C1, 2);
  EXPECT_EQ(r.R2, 6);
  EXPECT_FALSE(r.Corrected);
  const double colTotals[3] = {40, 35, 65}, rowTotals[2] = {70, 70}, n = 140;
  double pearson = 0;
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 2; ++row) {
      const double e = colTotals[c] * rowTotals[row] / n, o = threeByTwo.Columns[c][row];
      pearson += (o - e) * (o - e) / e;
    }
  EXPECT_NEAR(r.ChiSquare, pearson, 1e-12 * pearson);

  // a = 10, b = 30 in the first row; c = 20, d = 40 in the second.
  const ChiSquareResult two = ComputeChiSquare(CellTable{1, 1, 2, 2, {{10, 20}, {30, 40}}});
  EXPECT_EQ(two.Df, 1);
  EXPECT_FALSE(two.Corrected);
  EXPECT_DOUBLE_EQ(two.ChiSquare, 100.0 * 200 * 200 / (40.0 * 60 * 30 * 70));
}

TEST(ChiSquare, RefusesBadTablesBeforeWriting) {
  struct Refusal {
    const char* Name;
    std::vector<test::ColumnTexts> Columns;
    int C1, R1, C2, R2;
    const char* Message;
  };
  const Refusal cases[] = {
      {"one column", {{"A", "1", "2"}}, 1, 1, 1, 2, "データは少なくとも２列２行以上ないと計算できません。"},
      {"one row", {{"A", "1"}, {"B", "2"}}, 1, 1, 2, 1, "データは少なくとも２列２行以上ないと計算できません。"},
      {"an empty cell", {{"A", "10", ""}, {"B", "20", "40"}}, 1, 1, 2, 2,
       "選択されたセル範囲に欠損値があり，計算できません。"},
      // Labels are captions, never counts, even when they read as data.
      {"the label row", {{"10", "20"}, {"30", "40"}}, 1, 0, 2, 1,
       "選択されたセル範囲に欠損値があり，計算できません。"},
      {"a negative count", {{"A", "-1", "30"}, {"B", "20", "40"}}, 1, 1, 2, 2,
       "度数に負の数があります。計算できません。"},
      {"a zero row total", {{"A", "0", "30"}, {"B", "0", "40"}}, 1, 1, 2, 2,
       "合計が０の列または行があります。計算できません。"},
      {"a zero column total in a larger table", {{"A", "1", "2", "3"}, {"B", "0", "0", "0"}}, 1, 1, 2, 3,
       "合計が０の列または行があります。計算できません。"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.Name);
    auto wb = Sheet(c.Columns);
    Select(*wb, c.C1, c.R1, c.C2, c.R2);
    wb->Results.Append("old\r\n");
    ScriptedHost host;
    EXPECT_EQ(ChiSquareTest(*wb, host), Outcome::Refused);
    ASSERT_EQ(host.Messages.size(), 2u);  // the save-first question, then the refusal
    EXPECT_EQ(host.Messages[1].Text, c.Message);
    EXPECT_EQ(host.Messages[1].Caption, "");
    EXPECT_EQ(wb->Results.Length(), 0);
    EXPECT_EQ(wb->View, ViewMode::Sheet);
  }
}

// A text such as 1e999 converts to an infinite number; every command of this
// family refuses it before writing instead of printing inf or nan.
TEST(LargeValues, EveryCommandRefuses) {
  using Command = Outcome (*)(Workbook&, Host&);
  const Command commands[] = {ChiSquareTest,       WilcoxonTest,        MannWhitneyTest,
                              KruskalWallisTest,   FriedmanTest,        RegressionLine,
                              RegressionCurve,     SpearmanCorrelation, KendallCorrelation,
                              ThompsonTest,        GrubbsSmirnovTest};
  for (Command command : commands) {
    auto wb = Sheet({{"A", "1", "2", "3"}, {"B", "4", "1e999", "6"}, {"C", "7", "8", "2"}});
    for (int c = 1; c <= 3; ++c) wb->GroupFlags[c] = 1;
    Select(*wb, 2, 1, 3, 3);
    wb->XCol = 2;
    wb->YCol = 1;
    ScriptedHost host;
    host.Curve = [](CurveSettings&) { return true; };
    EXPECT_EQ(command(*wb, host), Outcome::Refused);
    EXPECT_EQ(host.Texts(), std::vector<std::string>{"値が大きすぎるデータがあります。計算できません。"});
    EXPECT_EQ(wb->Results.Length(), 0);
  }
}

}  // namespace
}  // namespace dalvora
