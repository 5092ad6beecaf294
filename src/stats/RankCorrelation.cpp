#include "stats/RankCorrelation.h"

#include <cmath>

#include "model/Cp932.h"
#include "model/Host.h"
#include "model/Report.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"
#include "stats/ReportRun.h"
#include "stats/ColumnChecks.h"
#include "stats/Probability.h"

namespace dalvora {
namespace {

// Slot i of both workspaces holds the i-th pair; returns n.
int StorePairs(Workbook& wb) {
  wb.FirstRanks.Clear();
  wb.SecondRanks.Clear();
  const StatData& x = wb.Columns[wb.XCol];
  const StatData& y = wb.Columns[wb.YCol];
  int slot = 0;
  for (int r = 1; r <= Workbook::kLastRow; ++r)
    if (x.IsData(r)) {
      wb.FirstRanks.Set(x.Value(r), slot);
      wb.SecondRanks.Set(y.Value(r), slot);
      ++slot;
    }
  return slot;
}

// Pairing first; then a column whose values all tie, which has no ranking to
// correlate (midranks alone would make it look perfectly correlated).
const char* InputProblem(const Workbook& wb) {
  if (!wb.XYPaired()) return "Ｘ，Ｙが対応したデータになっていません。";
  if (!ColumnValuesFinite(wb, wb.XCol) || !ColumnValuesFinite(wb, wb.YCol)) return kValueTooLarge;
  if (ColumnConstant(wb, wb.XCol)) return "Ｘに設定された列のデータがすべて同じ値のため、計算できません。";
  if (ColumnConstant(wb, wb.YCol)) return "Ｙに設定された列のデータがすべて同じ値のため、計算できません。";
  return nullptr;
}

void AppendTest(ResultText& out, double p) {
  if (p < 0.0001)
    ReportLine(out, "[両側検定]\r\np<0.0001\r\n");
  else
    ReportLine(out, "[両側検定]\r\np=%1.4f\r\n", p);
  out.Append(Sj(Judgement(p, "有意水準５％相関関係あり　１％相関関係あり\r\n\r\n",
                          "有意水準５％相関関係あり　１％相関関係なし\r\n\r\n",
                          "有意水準５％相関関係なし　１％相関関係なし\r\n\r\n")));
}

}  // namespace

RankCorrelationResult ComputeSpearman(Workbook& wb) {
  RankCorrelationResult res;
  const int n = StorePairs(wb);
  double d = 0.0;
  for (int i = 0; i < n; ++i) {
    const double diff = wb.FirstRanks.Rank(i) - wb.SecondRanks.Rank(i);
    d += diff * diff;
  }
  const double dn = n;
  res.Coefficient = 1 - 6 * d / (dn * (dn * dn - 1));
  res.Z = std::fabs(res.Coefficient * std::sqrt(dn - 1));
  res.P = 2 * NormalUpperTail(res.Z);
  return res;
}

RankCorrelationResult ComputeKendall(Workbook& wb) {
  RankCorrelationResult res;
  const int n = StorePairs(wb);
  double rx[RankData::kSlots], ry[RankData::kSlots];
  for (int i = 0; i < n; ++i) {
    rx[i] = wb.FirstRanks.Rank(i);
    ry[i] = wb.SecondRanks.Rank(i);
  }
  long concordant = 0, discordant = 0;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double dx = rx[i] - rx[j], dy = ry[i] - ry[j];
      if ((dx > 0 && dy > 0) || (dx < 0 && dy < 0)) ++concordant;
      else if ((dx > 0 && dy < 0) || (dx < 0 && dy > 0)) ++discordant;
    }
  const double dn = n;
  res.Coefficient = 2.0 * static_cast<double>(concordant - discordant) / (dn * (dn - 1));
  res.Z = std::fabs(res.Coefficient * std::sqrt(9 * dn * (dn - 1) / (2 * (2 * dn + 5))));
  res.P = 2 * NormalUpperTail(res.Z);
  return res;
}

Outcome SpearmanCorrelation(Workbook& wb, Host& host) {
  if (!OfferToSaveResults(wb, host)) return Outcome::Cancelled;
  ClearResultsForReport(wb, host);
  if (const char* problem = InputProblem(wb)) {
    host.Tell(problem);
    return Outcome::Refused;
  }
  const RankCorrelationResult res = ComputeSpearman(wb);
  ResultText& out = wb.Results;
  ReportLine(out, "<<< Spearmanの順位相関係数 >>>\r\nX:第%d列：%s\tY:第%d列：%s\r\nrs=%6.6f\r\n\r\n",
             wb.XCol, wb.Columns[wb.XCol].CellText(0), wb.YCol, wb.Columns[wb.YCol].CellText(0),
             res.Coefficient);
  AppendTest(out, res.P);
  FinishReport(wb, host);
  return Outcome::Reported;
}

Outcome KendallCorrelation(Workbook& wb, Host& host) {
  if (!OfferToSaveResults(wb, host)) return Outcome::Cancelled;
  ClearResultsForReport(wb, host);
  if (const char* problem = InputProblem(wb)) {
    host.Tell(problem);
    return Outcome::Refused;
  }
  const RankCorrelationResult res = ComputeKendall(wb);
  ResultText& out = wb.Results;
  ReportLine(out, "<<< Kendallの順位相関係数 >>>\r\nX:第%d列：%s\tY:第%d列：%s\r\nr=%6.6f\r\n\r\n",
             wb.XCol, wb.Columns[wb.XCol].CellText(0), wb.YCol, wb.Columns[wb.YCol].CellText(0),
             res.Coefficient);
  AppendTest(out, res.P);
  FinishReport(wb, host);
  return Outcome::Reported;
}

}  // namespace dalvora
