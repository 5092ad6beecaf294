// Spearman's and Kendall's rank correlation; expected coefficients from
// midranks and pair counts worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/ReportMatch.h"
#include "../support/ScriptedHost.h"
#include "../support/Sheet.h"
#include "stats/Analyses.h"

namespace dalvora {
namespace {

using test::ScriptedHost;

std::unique_ptr<Workbook> XY(const std::vector<double>& x, const std::vector<double>& y) {
  return test::XYSheet(x, y);
}

std::vector<double> Range(int n) {
  std::vector<double> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

constexpr const char* kBoth = "有意水準５％相関関係あり　１％相関関係あり\r\n\r\n";
constexpr const char* kFive = "有意水準５％相関関係あり　１％相関関係なし\r\n\r\n";
constexpr const char* kNeither = "有意水準５％相関関係なし　１％相関関係なし\r\n\r\n";

struct Case {
  const char* Name;
  bool Kendall;
  std::vector<double> X, Y;
  const char* Coefficient;  // the line after the column line
  const char* P;
  const char* Judgement;
};

TEST(RankCorrelation, Reports) {
  const Case cases[] = {
      // D = 0: rs = 1, z = sqrt(4).
      {"Spearman identical", false, Range(5), {1, 2, 3, 4, 5}, "rs=1.000000", "p=0.0455", kFive},
      // D = 40 = n(n^2 - 1)/3: rs = -1.
      {"Spearman reversed", false, Range(5), {5, 4, 3, 2, 1}, "rs=-1.000000", "p=0.0455", kFive},
      // z = 3.
      {"Spearman n = 10", false, Range(10), Range(10), "rs=1.000000", "p=0.0027", kBoth},
      {"Spearman n = 20", false, Range(20), Range(20), "rs=1.000000", "p<0.0001", kBoth},
      // D = 4: rs = 1 - 24/60.
      {"Spearman partial", false, Range(4), {2, 1, 4, 3}, "rs=0.600000", "p=0.2987", kNeither},
      // Midranks 1, 2.5, 2.5, 4 against 1, 3, 2, 4: D = 0.5, rs = 1 - 3/60, no tie correction.
      {"Spearman ties", false, {1, 2, 2, 3}, {1, 3, 2, 4}, "rs=0.950000", "p=0.0999", kNeither},
      // One concordant pair: tau = 1, z = sqrt(18/18) = 1.
      {"Kendall n = 2", true, {1, 2}, {3, 5}, "r=1.000000", "p=0.3173", kNeither},
      {"Kendall n = 2 reversed", true, {1, 2}, {5, 3}, "r=-1.000000", "p=0.3173", kNeither},
      // P = 5, Q = 0, the tied X pair counts in neither: tau = 10/12.
      {"Kendall ties", true, {1, 2, 2, 3}, {1, 3, 2, 4}, "r=0.833333", "p=0.0894", kNeither},
      // tau = 1, z = sqrt(9 * 8 * 7 / (2 * 21)).
      {"Kendall n = 8", true, Range(8), Range(8), "r=1.000000", "p=0.0005", kBoth},
      {"Kendall n = 12", true, Range(12), Range(12), "r=1.000000", "p<0.0001", kBoth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto wb = XY(c.X, c.Y);
    ScriptedHost host;
    EXPECT_EQ(c.Kendall ? KendallCorrelation(*wb, host) : SpearmanCorrelation(*wb, host), Outcome::Reported);
    const std::string title = c.Kendall ? "Kendallの順位相関係数" : "Spearmanの順位相関係数";
    EXPECT_REPORT(wb->Results.View(), "<<< " + title + " >>>\r\nX:第1列：X\tY:第2列：Y\r\n" + c.Coefficient +
                                          "\r\n\r\n[両側検定]\r\n" + c.P + "\r\n" + c.Judgement);
    EXPECT_TRUE(host.Messages.empty());
    EXPECT_EQ(wb->View, ViewMode::Result);
  }
}

TEST(RankCorrelation, Refusals) {
  struct Refusal {
    std::vector<double> X, Y;
    const char* Message;
  };
  const Refusal cases[] = {
      {{1, 2, 3}, {1, 2}, "Ｘ，Ｙが対応したデータになっていません。"},
      {{1}, {1}, "Ｘ，Ｙが対応したデータになっていません。"},
      // All tied: midranks alone would report a perfect correlation.
      {{3, 3, 3}, {1, 2, 3}, "Ｘに設定された列のデータがすべて同じ値のため、計算できません。"},
      {{1, 2, 3}, {7, 7, 7}, "Ｙに設定された列のデータがすべて同じ値のため、計算できません。"},
  };
  for (const Refusal& c : cases)
    for (bool kendall : {false, true}) {
      auto wb = XY(c.X, c.Y);
      ScriptedHost host;
      EXPECT_EQ(kendall ? KendallCorrelation(*wb, host) : SpearmanCorrelation(*wb, host), Outcome::Refused);
      EXPECT_EQ(host.Texts(), std::vector<std::string>{c.Message});
      EXPECT_EQ(wb->Results.Length(), 0);
    }
}

}  // namespace
}  // namespace dalvora
