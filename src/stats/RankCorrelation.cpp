/*
 * Correlates the paired X and Y columns by rank, as Spearman's or Kendall's coefficient, with a
 * two-sided p from the normal approximation. Both computations load the pairs into two rank
 * workspaces through StorePairs and read the ranks back by slot. The commands share one check,
 * which has to pass before the pairs are gathered, and the two reports share the closing lines
 * with p and the verdict.
 */
#include "stats/RankCorrelation.h"

#include <cmath>

#include "model/Cp932.h"
#include "model/Host.h"
#include "model/RankData.h"
#include "model/Report.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"
#include "stats/ColumnChecks.h"
#include "stats/Probability.h"
#include "stats/EffectSections.h"
#include "stats/ReportRun.h"

namespace dalvora {
namespace {

// Slot i of both workspaces holds the i-th pair; returns n.
int StorePairs(const PairedColumns& xy, RankData& first, RankData& second, RankCorrelationResult& res) {
  res.XCol = xy.X.Col, res.YCol = xy.Y.Col;
  res.XLabel = xy.X.Label, res.YLabel = xy.Y.Label;
  const int n = static_cast<int>(xy.X.Values.size());
  // A rank depends on all values of its column, so callers read ranks only after this loop has
  // filled both workspaces.
  for (int i = 0; i < n; ++i) {
    first.Set(xy.X.Values[i], i);
    second.Set(xy.Y.Values[i], i);
  }
  return n;
}

void AppendTest(ResultText& out, double p) {
  // Four decimals would show a p such as 0.00004 as 0.0000, so small values are printed as a bound
  // instead.
  if (p < 0.0001)
    ReportLine(out, "[両側検定]\r\np<0.0001\r\n");
  else
    ReportLine(out, "[両側検定]\r\np=%1.4f\r\n", p);
  out.Append(Sj(Judgement(p, "有意水準５％相関関係あり　１％相関関係あり\r\n\r\n",
                          "有意水準５％相関関係あり　１％相関関係なし\r\n\r\n",
                          "有意水準５％相関関係なし　１％相関関係なし\r\n\r\n")));
}

}  // namespace

// Pairing first; then a column whose values all tie, which has no ranking to
// correlate (midranks alone would make it look perfectly correlated).
std::string CheckRankCorrelation(const Workbook& wb) {
  if (!wb.XYPaired()) return "Ｘ，Ｙが対応したデータになっていません。";
  // Values are checked for being finite before the columns are compared for constancy, so an
  // overflowing column gets its own message.
  if (!ColumnValuesFinite(wb, wb.XCol) || !ColumnValuesFinite(wb, wb.YCol)) return kValueTooLarge;
  if (ColumnConstant(wb, wb.XCol)) return "Ｘに設定された列のデータがすべて同じ値のため、計算できません。";
  if (ColumnConstant(wb, wb.YCol)) return "Ｙに設定された列のデータがすべて同じ値のため、計算できません。";
  return {};
}

RankCorrelationResult ComputeSpearman(const PairedColumns& xy) {
  RankCorrelationResult res;
  RankData xRanks, yRanks;
  const int n = StorePairs(xy, xRanks, yRanks, res);
  double d = 0.0;
  for (int i = 0; i < n; ++i) {
    const double diff = xRanks.Rank(i) - yRanks.Rank(i);
    d += diff * diff;
  }
  // Held as a double because n * (n * n - 1) would overflow a 32-bit int from n = 1291.
  const double dn = n;
  // X ranks 1, 2, 3 against Y ranks 1, 3, 2 give d = 2 and a coefficient of 1 - 12 / 24 = 0.5.
  // Then Z is 0.5 * sqrt(2) = 0.707 and p about 0.48.
  res.Coefficient = 1 - 6 * d / (dn * (dn * dn - 1));
  // Only the size matters to the two-sided test; the direction stays in the sign of Coefficient.
  res.Z = std::fabs(res.Coefficient * std::sqrt(dn - 1));
  res.P = 2 * NormalUpperTail(res.Z);
  return res;
}

RankCorrelationResult ComputeKendall(const PairedColumns& xy) {
  RankCorrelationResult res;
  RankData xRanks, yRanks;
  const int n = StorePairs(xy, xRanks, yRanks, res);
  // n must not exceed RankData::kSlots, the length of these arrays. Copying the ranks out means
  // one lookup per slot rather than several for every pair.
  double rx[RankData::kSlots], ry[RankData::kSlots];
  for (int i = 0; i < n; ++i) {
    rx[i] = xRanks.Rank(i);
    ry[i] = yRanks.Rank(i);
  }
  long concordant = 0, discordant = 0;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double dx = rx[i] - rx[j], dy = ry[i] - ry[j];
      // A pair tied in X or in Y counts on neither side.
      if ((dx > 0 && dy > 0) || (dx < 0 && dy < 0)) ++concordant;
      else if ((dx > 0 && dy < 0) || (dx < 0 && dy > 0)) ++discordant;
    }
  const double dn = n;
  // The divisor covers all n(n - 1) / 2 pairs, tied ones included, so ties pull the coefficient
  // towards 0. For X ranks 1, 2, 3 and Y ranks 1, 3, 2 two pairs agree and one disagrees, giving 2
  // * 1 / 6 = 0.333.
  res.Coefficient = 2.0 * static_cast<double>(concordant - discordant) / (dn * (dn - 1));
  // Divides by the standard deviation under no correlation, whose square is 2(2n + 5) / (9n(n -
  // 1)) without ties. In the example above Z is 0.333 * sqrt(54 / 22) = 0.522.
  res.Z = std::fabs(res.Coefficient * std::sqrt(9 * dn * (dn - 1) / (2 * (2 * dn + 5))));
  res.P = 2 * NormalUpperTail(res.Z);
  return res;
}

void WriteSpearman(ResultText& out, const RankCorrelationResult& res) {
  ReportLine(out, "<<< Spearmanの順位相関係数 >>>\r\nX:第%d列：%s\tY:第%d列：%s\r\nrs=%6.6f\r\n\r\n", res.XCol,
             res.XLabel.c_str(), res.YCol, res.YLabel.c_str(), res.Coefficient);
  AppendTest(out, res.P);
}

void WriteKendall(ResultText& out, const RankCorrelationResult& res) {
  ReportLine(out, "<<< Kendallの順位相関係数 >>>\r\nX:第%d列：%s\tY:第%d列：%s\r\nr=%6.6f\r\n\r\n", res.XCol,
             res.XLabel.c_str(), res.YCol, res.YLabel.c_str(), res.Coefficient);
  AppendTest(out, res.P);
}

Outcome SpearmanCorrelation(Workbook& wb, Host& host) {
  // The effect section comes as a pair, text and JSON; both halves must be passed on below for the
  // two outputs to carry the same section.
  const SectionTwins<RankCorrelationResult> effects = SpearmanEffectTwins(wb);
  return RunReport<RankCorrelationResult>(wb, host,
                                          {.Check = [&] { return CheckRankCorrelation(wb); },
                                           .Compute = [&] { return ComputeSpearman(GatherPairs(wb)); },
                                           .Write = WriteSpearman,
                                           .Sections = {
                                               effects.Text,
                                           },
                                           .JsonSections = {effects.Json}});
}

// Runs the same steps as SpearmanCorrelation; the computation, the writer and the effect twins
// must all be Kendall's, since both use the same result type and a mix-up would still compile.
Outcome KendallCorrelation(Workbook& wb, Host& host) {
  const SectionTwins<RankCorrelationResult> effects = KendallEffectTwins(wb);
  return RunReport<RankCorrelationResult>(wb, host,
                                          {.Check = [&] { return CheckRankCorrelation(wb); },
                                           .Compute = [&] { return ComputeKendall(GatherPairs(wb)); },
                                           .Write = WriteKendall,
                                           .Sections = {
                                               effects.Text,
                                           },
                                           .JsonSections = {effects.Json}});
}

}  // namespace dalvora
