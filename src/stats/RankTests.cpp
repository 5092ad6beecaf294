#include "stats/RankTests.h"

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

constexpr const char* kNotPaired = "Ｘ，Ｙが対応したデータになっていません。";
constexpr const char* kSmallSample = "　データが少ないため、正確な危険率は計算できません。";
constexpr const char* kAllEqual = "すべてのデータが同じ値のため、計算できません。";
constexpr const char* kTooNarrow = "データは少なくとも２列２行以上ないと計算できません。";
constexpr const char* kMissing = "選択されたセル範囲に欠損値があり，計算できません。";

// Rounding can leave a sum of squares a step below zero where the exact value
// is 0; the chi-square tail takes square roots of its argument.
double NotBelowZero(double x) { return x < 0.0 ? 0.0 : x; }

// Stores the values of column col, in row order, from slot `slot` on; returns
// the slot after the last one used.
int StoreColumn(const Workbook& wb, RankData& ranks, int col, int slot) {
  const StatData& c = wb.Columns[col];
  for (int r = 1; r <= Workbook::kLastRow; ++r)
    if (c.IsData(r)) ranks.Set(c.Value(r), slot++);
  return slot;
}

// True when the data cells of the given columns hold one value only (or none).
bool AllEqual(const Workbook& wb, const int* cols, int count) {
  bool seen = false;
  double first = 0.0;
  for (int i = 0; i < count; ++i) {
    const StatData& c = wb.Columns[cols[i]];
    for (int r = 1; r <= Workbook::kLastRow; ++r) {
      if (!c.IsData(r)) continue;
      if (!seen) {
        first = c.Value(r);
        seen = true;
      } else if (c.Value(r) != first) {
        return false;
      }
    }
  }
  return true;
}

bool XYFinite(const Workbook& wb) {
  return ColumnValuesFinite(wb, wb.XCol) && ColumnValuesFinite(wb, wb.YCol);
}

void AppendText(ResultText& out, const char* utf8) { out.Append(Sj(utf8)); }

// The p line and judgement shared by Kruskal-Wallis and Friedman.
void AppendPJudgement(ResultText& out, double p, const char* end) {
  if (p < 0.0001)
    ReportLine(out, "p<0.0001\r\n有意水準５％有意差あり １％有意差あり\r\n%s", end);
  else if (p < 0.01)
    ReportLine(out, "p=%1.4f\r\n有意水準５％有意差あり １％有意差あり\r\n%s", p, end);
  else if (p < 0.05)
    ReportLine(out, "p=%1.4f\r\n有意水準５％有意差あり １％有意差なし\r\n%s", p, end);
  else
    ReportLine(out, "p=%1.4f\r\n有意水準５％有意差なし １％有意差なし\r\n%s", p, end);
}

}  // namespace

// ------------------------------------------------------------------ Wilcoxon

WilcoxonResult ComputeWilcoxon(Workbook& wb) {
  WilcoxonResult res;
  RankData& ranks = wb.FirstRanks;
  ranks.Clear();
  const StatData& x = wb.Columns[wb.XCol];
  const StatData& y = wb.Columns[wb.YCol];
  int n = 0;
  for (int r = 1; r <= Workbook::kLastRow; ++r) {
    if (!x.IsData(r)) continue;
    const double d = x.Value(r) - y.Value(r);
    if (d != 0.0) {
      ranks.Set(d, r);
      ++n;
    }
  }
  res.N = n;
  res.TPlus = ranks.PositiveAbsRankSum();
  res.TMinus = ranks.NegativeAbsRankSum();
  res.T = res.TMinus < res.TPlus ? res.TMinus : res.TPlus;
  const double dn = n;
  res.Mean = dn * (dn + 1) / 4;
  // Ties are groups of equal |d|: +1 and -1 tie with each other.
  const double s3 = ranks.AbsTiePowerSum(3), s1 = ranks.AbsTiePowerSum(1);
  res.Variance = dn * (dn + 1) * (2 * dn + 1) / 24 - (s3 - s1) / 48;
  if (n > 0) {
    res.Z = std::fabs((res.T - res.Mean) / std::sqrt(res.Variance));
    res.P = 2 * NormalUpperTail(res.Z);
  }
  return res;
}

Outcome WilcoxonTest(Workbook& wb, Host& host) {
  if (!OfferToSaveResults(wb, host)) return Outcome::Cancelled;
  ClearResultsForReport(wb, host);
  if (!wb.XYPaired()) {
    host.Tell(kNotPaired);
    return Outcome::Refused;
  }
  if (!XYFinite(wb)) {
    host.Tell(kValueTooLarge);
    return Outcome::Refused;
  }
  const WilcoxonResult res = ComputeWilcoxon(wb);
  if (res.N == 0) {
    host.Tell("データが正しくありません。");
    return Outcome::Refused;
  }
  if (res.N < 10) host.Warn(kSmallSample);

  ResultText& out = wb.Results;
  ReportLine(out, "<<< Wilcoxonの符号付順位和検定 >>>\r\nX:第%d列 %s\r\nY:第%d列 %s\r\n\r\n", wb.XCol,
             wb.Columns[wb.XCol].CellText(0), wb.YCol, wb.Columns[wb.YCol].CellText(0));
  if (res.P < 0.0001) {
    ReportLine(out, "U-Value：%6.1f\r\nTied Z-Value：%4.4f\r\n危険率：p<0.0001\r\n\r\n", res.T, res.Z);
  } else {
    ReportLine(out, "U-Value：%6.1f\r\nTied Z-Value：%4.4f\r\n危険率：p=%1.4f\r\n\r\n", res.T, res.Z,
               res.P);
  }
  AppendText(out, Judgement(res.P, "両側検定：有意水準５％有意差あり　１％有意差あり\r\n",
                            "両側検定：有意水準５％有意差あり　１％有意差なし\r\n",
                            "両側検定：有意水準５％有意差なし　１％有意差なし\r\n"));
  FinishReport(wb, host);
  return Outcome::Reported;
}

// -------------------------------------------------------------- Mann-Whitney

MannWhitneyResult ComputeMannWhitney(Workbook& wb) {
  MannWhitneyResult res;
  RankData& ranks = wb.FirstRanks;
  ranks.Clear();
  const int n1 = StoreColumn(wb, ranks, wb.XCol, 0);
  const int total = StoreColumn(wb, ranks, wb.YCol, n1);
  res.N1 = n1;
  res.N2 = total - n1;
  const double a = n1, b = res.N2, n = total;
  res.R1 = ranks.RankSum(0, n1 - 1);
  res.U = res.R1 - a * (a + 1) / 2;
  res.V = a * b * (n * n * n - ranks.TiePowerSum(3)) / (12 * n * (n - 1));
  res.Z = (res.R1 - a * (n + 1) / 2) / std::sqrt(res.V);
  res.Upper = NormalUpperTail(res.Z);
  res.Lower = 1 - NormalUpperTail(res.Z);
  res.TwoSided = res.Upper <= res.Lower ? 2 * res.Upper : 2 * res.Lower;
  return res;
}

Outcome MannWhitneyTest(Workbook& wb, Host& host) {
  if (!OfferToSaveResults(wb, host)) return Outcome::Cancelled;
  ClearResultsForReport(wb, host);
  const int n1 = wb.ColumnCount(wb.XCol), n2 = wb.ColumnCount(wb.YCol);
  if (n1 == 0 || n2 == 0) {
    host.Tell("Ｘ，Ｙの両方にデータがないと計算できません。");
    return Outcome::Refused;
  }
  if (!XYFinite(wb)) {
    host.Tell(kValueTooLarge);
    return Outcome::Refused;
  }
  const int both[] = {wb.XCol, wb.YCol};
  if (AllEqual(wb, both, 2)) {
    host.Tell(kAllEqual);
    return Outcome::Refused;
  }
  if (n1 < 10 || n2 < 10) host.Warn(kSmallSample);

  WaitCursor wait(host);
  const MannWhitneyResult res = ComputeMannWhitney(wb);
  ResultText& out = wb.Results;
  ReportLine(out, "<<< Mann-WhitneyのU検定 >>>\r\nＸ：第%d列 %s\r\nＹ：第%d列 %s\r\n\r\n", wb.XCol,
             wb.Columns[wb.XCol].CellText(0), wb.YCol, wb.Columns[wb.YCol].CellText(0));
  ReportLine(out, "U-Value\t上側確率\t下側確率\t両側確率\r\n");
  ReportLine(out, "--------------------------------------------------------------\r\n");
  ReportLine(out, "%6.1f\t\tp=%1.4f\tp=%1.4f\tp=%1.4f\r\n\r\n", res.U, res.Upper, res.Lower,
             res.TwoSided);
  ReportLine(out, "[仮説]\r\nＨ１+：Ｘの方が大きい値を与える傾向がある。\r\n");
  ReportLine(out, "Ｈ１-：Ｙの方が大きい値を与える傾向がある。\r\n");
  ReportLine(out, "Ｈ１：Ｈ１+とＨ１-のどちらかが成立する。\r\n\r\n");
  ReportLine(out, "[判定]\r\n");
  AppendText(out, Judgement(res.Upper, "有意水準５％Ｈ１+を採択 １％Ｈ１+を採択\r\n",
                            "有意水準５％Ｈ１+を採択 １％Ｈ１+を棄却\r\n",
                            "有意水準５％Ｈ１+を棄却 １％Ｈ１+を棄却\r\n"));
  AppendText(out, Judgement(res.Lower, "有意水準５％Ｈ１-を採択 １％Ｈ１-を採択\r\n",
                            "有意水準５％Ｈ１-を採択 １％Ｈ１-を棄却\r\n",
                            "有意水準５％Ｈ１-を棄却 １％Ｈ１-を棄却\r\n"));
  AppendText(out, Judgement(res.TwoSided, "有意水準５％Ｈ１を採択 １％Ｈ１を採択\r\n\r\n",
                            "有意水準５％Ｈ１を採択 １％Ｈ１を棄却\r\n\r\n",
                            "有意水準５％Ｈ１を棄却 １％Ｈ１を棄却\r\n\r\n"));
  FinishReport(wb, host);
  return Outcome::Reported;
}

// ------------------------------------------------------------ Kruskal-Wallis

KruskalWallisResult ComputeKruskalWallis(Workbook& wb) {
  KruskalWallisResult res;
  for (int c = 1; c <= Workbook::kLastCol; ++c)
    if (wb.GroupFlags[c]) res.Cols[res.K++] = c;
  RankData& ranks = wb.FirstRanks;
  ranks.Clear();
  int slot = 0;
  int first[KruskalWallisResult::kMaxGroups];
  for (int j = 0; j < res.K; ++j) {
    first[j] = slot;
    slot = StoreColumn(wb, ranks, res.Cols[j], slot);
    res.Counts[j] = slot - first[j];
  }
  res.N = slot;
  const double n = res.N;
  double sum = 0.0;
  for (int j = 0; j < res.K; ++j) {
    res.RankSums[j] = ranks.RankSum(first[j], first[j] + res.Counts[j] - 1);
    sum += res.RankSums[j] * res.RankSums[j] / res.Counts[j];
  }
  const double h0 = 12 / (n * (n + 1)) * sum - 3 * (n + 1);
  const double correction =
      1 - (ranks.TiePowerSum(3) - ranks.TiePowerSum(1)) / (n * n * n - n);
  res.H = NotBelowZero(h0 / correction);
  res.P = ChiSquareUpperTail(res.K - 1, res.H);
  const double s2 = (n * (n + 1) / 12) * (n - 1 - res.H) / (n - res.K);
  // H cannot exceed N - 1; a rounding step past it must not become a NaN.
  const double spread = SqrtOfRemainder(s2);
  res.Crit01 = StudentTUpperPoint(res.N - res.K, 0.01) * spread;
  res.Crit05 = StudentTUpperPoint(res.N - res.K, 0.05) * spread;
  return res;
}

const char* KruskalWallisPairMark(const KruskalWallisResult& res, int i, int j) {
  const double ni = res.Counts[i], nj = res.Counts[j];
  const double d = std::fabs(res.RankSums[i] / ni - res.RankSums[j] / nj) / std::sqrt(1 / ni + 1 / nj);
  if (d >= res.Crit01 && res.P < 0.01) return "**";
  if (d >= res.Crit05) return "*";
  return "-";
}

Outcome KruskalWallisTest(Workbook& wb, Host& host) {
  if (!OfferToSaveResults(wb, host)) return Outcome::Cancelled;
  ClearResultsForReport(wb, host);
  int cols[KruskalWallisResult::kMaxGroups];
  int k = 0, total = 0;
  bool emptyGroup = false, tooLarge = false;
  for (int c = 1; c <= Workbook::kLastCol; ++c) {
    if (!wb.GroupFlags[c]) continue;
    cols[k++] = c;
    const int count = wb.ColumnCount(c);
    total += count;
    if (count == 0) emptyGroup = true;
    if (!ColumnValuesFinite(wb, c)) tooLarge = true;
  }
  if (k < 3) {
    host.Tell("３群以上のデータ設定をおこなってください。");
    return Outcome::Refused;
  }
  if (emptyGroup) {
    host.Tell("データのない群があります。計算できません。");
    return Outcome::Refused;
  }
  if (tooLarge) {
    host.Tell(kValueTooLarge);
    return Outcome::Refused;
  }
  if (total > RankData::kSlots) {
    host.Tell("データが多すぎます。全部で1505個以内にしてください。");
    return Outcome::Refused;
  }
  if (total == k) {
    host.Tell("どの群もデータが１個だけのため、計算できません。");
    return Outcome::Refused;
  }
  if (AllEqual(wb, cols, k)) {
    host.Tell(kAllEqual);
    return Outcome::Refused;
  }

  WaitCursor wait(host);
  const KruskalWallisResult res = ComputeKruskalWallis(wb);
  ResultText& out = wb.Results;
  ReportLine(out, "<<< Kruskal-Wallis検定 >>>\r\n選択された列\r\n");
  for (int j = 0; j < res.K; ++j)
    ReportLine(out, "第%d列:%s\r\n", res.Cols[j], wb.Columns[res.Cols[j]].CellText(0));
  ReportLine(out, "\r\nH=%6.6f\r\n", res.H);
  AppendPJudgement(out, res.P, "");
  if (res.P >= 0.05) {
    ReportLine(out, "有意水準５％で有意差がないため多重比較は行いません。\r\n");
  } else {
    ReportLine(out, "\r\n[多重比較]\r\n");
    ReportLine(out, "**:１％有意差あり。　*:５％有意差あり。　-:有意差なし。\r\n\r\n");
    for (int i = 0; i < res.K; ++i)
      for (int j = i + 1; j < res.K; ++j)
        ReportLine(out, "第%d列 v.s. 第%d列：%s\r\n", res.Cols[i], res.Cols[j],
                   KruskalWallisPairMark(res, i, j));
  }
  ReportLine(out, "\r\n");
  FinishReport(wb, host);
  return Outcome::Reported;
}

// ------------------------------------------------------------------ Friedman

FriedmanResult ComputeFriedman(Workbook& wb, int c1, int r1, int c2, int r2) {
  FriedmanResult res;
  RankData& ranks = wb.FirstRanks;
  const int k = c2 - c1 + 1, n = r2 - r1 + 1;
  const double dk = k, dn = n;

  double colSquares = 0.0;
  double colSums[5] = {};
  for (int r = r1; r <= r2; ++r) {
    ranks.Clear();
    for (int c = c1; c <= c2; ++c) ranks.Set(wb.Columns[c].Value(r), c - c1);
    for (int c = c1; c <= c2; ++c) colSums[c - c1] += ranks.Rank(c - c1);
  }
  for (int i = 0; i < k; ++i) colSquares += colSums[i] * colSums[i];
  res.ColumnChiSquare = NotBelowZero(12 / (dn * dk * (dk + 1)) * colSquares - 3 * dn * (dk + 1));
  res.ColumnP = ChiSquareUpperTail(k - 1, res.ColumnChiSquare);

  double rowSums[30] = {};
  for (int c = c1; c <= c2; ++c) {
    ranks.Clear();
    for (int r = r1; r <= r2; ++r) ranks.Set(wb.Columns[c].Value(r), r - r1);
    for (int r = r1; r <= r2; ++r) rowSums[r - r1] += ranks.Rank(r - r1);
  }
  double rowSquares = 0.0;
  for (int i = 0; i < n; ++i) rowSquares += rowSums[i] * rowSums[i];
  res.RowChiSquare = NotBelowZero(12 / (dn * dk * (dn + 1)) * rowSquares - 3 * dk * (dn + 1));
  res.RowP = ChiSquareUpperTail(n - 1, res.RowChiSquare);
  return res;
}

Outcome FriedmanTest(Workbook& wb, Host& host) {
  if (!OfferToSaveResults(wb, host)) return Outcome::Cancelled;
  ClearResultsForReport(wb, host);
  const int c1 = wb.CurrentCol, r1 = wb.CurrentRow, c2 = wb.SelEndCol, r2 = wb.SelEndRow;
  const int k = c2 - c1 + 1, n = r2 - r1 + 1;
  if (c1 == c2 || r1 == r2) {
    host.Tell(kTooNarrow);
    return Outcome::Refused;
  }
  if (RangeValueCount(wb, c1, r1, c2, r2) != n * k) {
    host.Tell(kMissing);
    return Outcome::Refused;
  }
  if (n > 30 || k > 5) {
    host.Tell("選択範囲が広すぎます。５列３０行以内にしてください。");
    return Outcome::Refused;
  }
  if (!RangeValuesFinite(wb, c1, r1, c2, r2)) {
    host.Tell(kValueTooLarge);
    return Outcome::Refused;
  }

  WaitCursor wait(host);
  const FriedmanResult res = ComputeFriedman(wb, c1, r1, c2, r2);
  ResultText& out = wb.Results;
  ReportLine(out, "<<< Friedman検定 >>>\r\n選択されたセル範囲C%dR%d-C%dR%d\r\n\r\n", c1, r1, c2, r2);
  ReportLine(out, "[列方向の因子]\r\n");
  AppendPJudgement(out, res.ColumnP, "\r\n");
  ReportLine(out, "[行方向の因子]\r\n");
  // The last two row-factor texts have always ended their lines with LF alone.
  const double p = res.RowP;
  if (p < 0.0001)
    ReportLine(out, "p<0.0001\r\n有意水準５％有意差あり １％有意差あり\r\n\r\n");
  else if (p < 0.01)
    ReportLine(out, "p=%1.4f\r\n有意水準５％有意差あり １％有意差あり\r\n\r\n", p);
  else if (p < 0.05)
    ReportLine(out, "p=%1.4f\n有意水準５％有意差あり １％有意差なし\n\n", p);
  else
    ReportLine(out, "p=%1.4f\n有意水準５％有意差なし １％有意差なし\n\n", p);
  FinishReport(wb, host);
  return Outcome::Reported;
}

}  // namespace dalvora
