// Thompson and Grubbs-Smirnov. Statistics worked out by hand from the mean
// and the standard deviations; Thompson's critical values from the t point
// of the same approximation computed separately.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/ReportMatch.h"
#include "../support/ScriptedHost.h"
#include "../support/Sheet.h"
#include "stats/AnalysisInput.h"
#include "stats/Analyses.h"
#include "stats/OutlierTests.h"

namespace dalvora {
namespace {

using test::ScriptedHost;
using test::SetCell;
using test::SetColumn;

std::unique_ptr<Workbook> Column(const std::vector<double>& values) {
  auto wb = std::make_unique<Workbook>();
  SetCell(*wb, 1, 0, "A");
  SetColumn(*wb, 1, values);
  return wb;
}

constexpr const char* kGrubbs = "<<< Grubbs-Smirnov棄却検定 >>>\r\n選択されたセル列 第1列：A\r\n";
constexpr const char* kThompson = "<<< Thompson棄却検定 >>>\r\n選択されたセル列 第1列：A\r\n";

TEST(OutlierTests, Reports) {
  struct Case {
    const char* Name;
    bool Thompson;
    std::vector<double> Values;
    const char* Max;
    const char* Min;
  };
  std::vector<double> fiftyTwo;
  for (int i = 0; i < 51; ++i) fiftyTwo.push_back(i % 11 - 5);
  fiftyTwo.push_back(10.05);
  const Case cases[] = {
      // Mean 2, s = 2: T_max = 1.5 > 1.493 (1 %), T_min = 0.5.
      {"1, 1, 1, 5", false, {1, 1, 1, 5}, "最大値5.000000 C1R4 有意水準１％で棄却できます。\r\n",
       "最小値1.000000 C1R1 有意水準５％で棄却できません。\r\n\r\n"},
      // Mean 149/11, s = 5.392: T_min = 2.3267 lies between G5(11) = 2.234 and G1(11) = 2.484.
      {"5 % only", false, {10, 11, 12, 13, 14, 15, 16, 17, 18, 22, 1},
       "最大値22.000000 C1R10 有意水準５％で棄却できません。\r\n",
       "最小値1.000000 C1R11 有意水準５％で棄却できます。１％で棄却できません。\r\n\r\n"},
      // Equal maxima in rows 3 and 7: the lower row is named.
      {"equal maxima", false, {2, 5, 9, 4, 3, 1, 9}, "最大値9.000000 C1R3 有意水準５％で棄却できません。\r\n",
       "最小値1.000000 C1R6 有意水準５％で棄却できません。\r\n\r\n"},
      // n = 52: T_max = 2.9603 lies between the n = 50 entry (2.956) and the
      // n = 55 entry (2.99) that applies, so the maximum stays.
      {"n = 52", false, fiftyTwo, "最大値10.050000 C1R52 有意水準５％で棄却できません。\r\n",
       "最小値-5.000000 C1R1 有意水準５％で棄却できません。\r\n\r\n"},
      // Mean 7.5, sigma = sqrt(60.45): tau_max = 3.0545, t_max = 8.660 > 2.899.
      {"Thompson 1 %", true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 30},
       "最大値30.000000 C1R10 有意水準１％で棄却できます。\r\n",
       "最小値1.000000 C1R1 有意水準５％で棄却できません。\r\n\r\n"},
      // t_max = 2.0785 between C5 = 1.8591 and C1 = 2.8987 (df 8).
      {"Thompson 5 %", true, {10, 11, 12, 13, 14, 15, 16, 17, 18, 20},
       "最大値20.000000 C1R10 有意水準５％で棄却できます。１％で棄却できません。\r\n",
       "最小値10.000000 C1R1 有意水準５％で棄却できません。\r\n\r\n"},
      // t_min = 3.6400 > C1 = 2.8236 (df 9); t_max = 1.8266 just below C5 = 1.8326.
      {"Thompson minimum", true, {10, 11, 12, 13, 14, 15, 16, 17, 18, 22, 1},
       "最大値22.000000 C1R10 有意水準５％で棄却できません。\r\n",
       "最小値1.000000 C1R11 有意水準１％で棄却できます。\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto wb = Column(c.Values);
    ScriptedHost host;
    EXPECT_EQ(c.Thompson ? ThompsonTest(*wb, host) : GrubbsSmirnovTest(*wb, host), Outcome::Reported);
    EXPECT_REPORT(wb->Results.View(), std::string(c.Thompson ? kThompson : kGrubbs) + c.Max + c.Min);
    EXPECT_TRUE(host.Messages.empty());
    EXPECT_EQ(wb->View, ViewMode::Result);
  }
}

// The extremes' rows are the sheet's rows, past gaps and text, and of equal
// extremes the first.
TEST(OutlierTests, ExtremesKeepTheirSheetRows) {
  auto wb = test::Sheet({{"A", "", "4", "x", "9", "", "1", "9", "1", "-", "5"}});
  const ColumnValues column = GatherColumn(*wb, 1);
  EXPECT_EQ(column.Rows, (std::vector<int>{2, 4, 6, 7, 8, 10}));  // "x" is no data
  for (const OutlierResult& r : {ComputeGrubbsSmirnov(column), ComputeThompson(column)}) {
    EXPECT_EQ(r.N, 6);
    EXPECT_EQ(r.Max, 9.0);
    EXPECT_EQ(r.MaxRow, 4);
    EXPECT_EQ(r.Min, 1.0);
    EXPECT_EQ(r.MinRow, 6);
  }
}

TEST(OutlierTests, GrubbsTableLookup) {
  struct Entry {
    int N;
    double Five, One;
  };
  const Entry entries[] = {
      {2, -999, -999},   {3, 1.153, 1.155}, {4, 1.462, 1.493}, {50, 2.956, 3.337}, {51, 2.99, 3.38},
      {52, 2.99, 3.38},  {55, 2.99, 3.38},  {56, 3.03, 3.41},  {100, 3.21, 3.6},   {101, 3.34, 3.73},
      {300, 3.55, 3.94}, {1000, 3.87, 4.25}, {1001, -999, -999},
  };
  for (const Entry& e : entries) {
    EXPECT_EQ(GrubbsCritical5(e.N), e.Five) << e.N;
    EXPECT_EQ(GrubbsCritical1(e.N), e.One) << e.N;
  }
}

TEST(OutlierTests, Refusals) {
  struct Case {
    const char* Name;
    bool Thompson;
    std::vector<double> Values;
    int Col;
    const char* Message;
  };
  const Case cases[] = {
      {"Grubbs n = 2", false, {1, 5}, 1, "データが少なすぎます。"},
      {"Thompson n = 2", true, {1, 5}, 1, "データが少なすぎます。"},
      {"Grubbs zero SD", false, {4, 4, 4}, 1, "すべてのデータが同じ値のため、計算できません。"},
      {"Thompson zero SD", true, {4, 4, 4}, 1, "すべてのデータが同じ値のため、計算できません。"},
      // tau_max^2 = 3 = n - 1 exactly: t would be unbounded.
      {"Thompson single outlier", true, {1, 1, 1, 5}, 1, "データが少なすぎます。"},
      {"the label column", false, {1, 2, 3}, 0, "計算したい列を選択してください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto wb = Column(c.Values);
    wb->CurrentCol = wb->SelEndCol = c.Col;
    ScriptedHost host;
    EXPECT_EQ(c.Thompson ? ThompsonTest(*wb, host) : GrubbsSmirnovTest(*wb, host), Outcome::Refused);
    EXPECT_EQ(host.Texts(), std::vector<std::string>{c.Message});
    EXPECT_EQ(wb->Results.Length(), 0);
  }
}

}  // namespace
}  // namespace dalvora
