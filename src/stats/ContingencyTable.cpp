/*
 * Runs a chi-square test of independence on the selected rectangle of counts. ChiSquareTest takes
 * the corners of the selection and hands RunReport the steps: CheckChiSquareTable,
 * ComputeChiSquare on a gathered copy, then WriteChiSquare. The computation tests none of its
 * input and relies on the check for a complete table of at least two by two with no negative count
 * and no zero margin, since it divides by the margins. The result carries the corners, so the
 * writer needs no workbook.
 */
#include "stats/ContingencyTable.h"

#include <cmath>

#include "model/Cp932.h"
#include "model/Host.h"
#include "model/Report.h"
#include "model/Workbook.h"
#include "stats/AnalysisInput.h"
#include "stats/Analyses.h"
#include "stats/Probability.h"
#include "stats/EffectSections.h"
#include "stats/ReportRun.h"

namespace dalvora {
namespace {

double Cell(const Workbook& wb, int c, int r) { return wb.Columns[c].Value(r); }

}  // namespace

ChiSquareResult ComputeChiSquare(const CellTable& table) {
  const int c1 = table.C1, r1 = table.R1, c2 = table.C2, r2 = table.R2;
  // Callers use sheet coordinates; the offsets turn them into indices of the gathered vectors,
  // which start at 0.
  auto cell = [&](int c, int r) { return table.Columns[c - c1][r - r1]; };
  // The margins summed as the sheet's block sums run: down a column, across a row.
  auto columnTotal = [&](int c) {
    double sum = 0.0;
    for (int r = r1; r <= r2; ++r) sum += cell(c, r);
    return sum;
  };
  auto rowTotal = [&](int r) {
    double sum = 0.0;
    for (int c = c1; c <= c2; ++c) sum += cell(c, r);
    return sum;
  };
  ChiSquareResult res;
  res.C1 = c1, res.R1 = r1, res.C2 = c2, res.R2 = r2;
  const int cols = c2 - c1 + 1, rows = r2 - r1 + 1;
  // Three columns by two rows give (3 - 1) * (2 - 1) = 2.
  res.Df = (cols - 1) * (rows - 1);
  if (cols == 2 && rows == 2) {
    const double a = cell(c1, r1), b = cell(c2, r1);
    const double c = cell(c1, r2), d = cell(c2, r2);
    const double n = a + b + c + d;
    const double diff = a * d - b * c;
    const double m = (a + b) * (c + d) * (a + c) * (b + d);
    // The choice rests on the observed counts, not the expected ones, and a single count below 5
    // is enough to switch to the corrected form. Counts 10, 20, 20, 10 stay here: n = 60, diff =
    // -300, m = 810000, so the result is 60 * 90000 / 810000 = 6.667.
    if (a >= 5 && b >= 5 && c >= 5 && d >= 5) {
      res.ChiSquare = n * diff * diff / m;
    } else {
      // Deliberately not clamped at zero: with |D| < N/2 the negative
      // corrected difference is squared.
      const double corrected = std::fabs(diff) - n / 2;
      // Counts 3, 7, 8, 2 give n = 20 and diff = -50, so corrected = 50 - 10 = 40, m = 9900 and
      // the result is 20 * 1600 / 9900 = 3.232.
      res.ChiSquare = n * corrected * corrected / m;
      res.Corrected = true;
    }
  } else {
    double n = 0.0;
    for (int c = c1; c <= c2; ++c) n += columnTotal(c);
    double sum = 0.0;
    for (int c = c1; c <= c2; ++c) {
      const double colTotal = columnTotal(c);
      for (int r = r1; r <= r2; ++r) {
        const double x = cell(c, r);
        sum += x * x / (colTotal * rowTotal(r));
      }
    }
    // Algebraically equal to summing (observed - expected)² / expected, but with no need to form
    // the expected counts.
    res.ChiSquare = n * (sum - 1.0);
  }
  // The Pearson sum cannot be negative, but rounding can leave it a step
  // below zero, where the tail's square root would fail.
  if (res.ChiSquare < 0.0) res.ChiSquare = 0.0;
  res.P = ChiSquareUpperTail(res.Df, res.ChiSquare);
  // Finite but huge counts can still overflow in the products above and leave infinity or NaN.
  // Both are caught here, after the input check has already passed.
  if (!std::isfinite(res.ChiSquare)) res.Refusal = kValueTooLarge;
  return res;
}

// Returns the message for the first failed test, or an empty string when the table can be used.
// The order matters: later tests read cell values and sums that mean something only once every
// cell is known to hold a finite number.
std::string CheckChiSquareTable(const Workbook& wb, int c1, int r1, int c2, int r2) {
  if (c2 == c1 || r2 == r1) return "データは少なくとも２列２行以上ないと計算できません。";
  if (RangeValueCount(wb, c1, r1, c2, r2) != (c2 - c1 + 1) * (r2 - r1 + 1))
    return "選択されたセル範囲に欠損値があり，計算できません。";
  if (!RangeValuesFinite(wb, c1, r1, c2, r2)) return kValueTooLarge;
  for (int c = c1; c <= c2; ++c)
    for (int r = r1; r <= r2; ++r)
      if (Cell(wb, c, r) < 0) return "度数に負の数があります。計算できません。";
  // With negative counts already ruled out, a sum that is not positive means every count in the
  // column is 0, which would make a divisor 0 in the computation.
  for (int c = c1; c <= c2; ++c)
    if (wb.BlockSum(c, r1, c, r2) <= 0) return "合計が０の列または行があります。計算できません。";
  for (int r = r1; r <= r2; ++r)
    if (wb.BlockSum(c1, r, c2, r) <= 0) return "合計が０の列または行があります。計算できません。";
  return {};
}

void WriteChiSquare(ResultText& out, const ChiSquareResult& res) {
  ReportLine(out, "<<< カイ２乗検定 >>>\r\n選択されたセル範囲：C%dR%d-C%dR%d\r\n\r\n", res.C1, res.R1, res.C2, res.R2);
  ReportLine(out, "自由度\t\tT-Value\t危険率\r\n");
  ReportLine(out, "------------------------------------------------------------\r\n");
  const double p = res.P;
  // Four decimals would show a p of 0.00004 as 0.0000, so anything below 0.0001 is printed as a
  // bound instead.
  if (p < 0.0001)
    ReportLine(out, "%d\t\t%6.6f**\tp<0.0001\r\n\r\n", res.Df, res.ChiSquare);
  else if (p < 0.01)
    ReportLine(out, "%d\t\t%6.6f**\tp=%1.4f\r\n\r\n", res.Df, res.ChiSquare, p);
  else if (p < 0.05)
    ReportLine(out, "%d\t\t%6.6f*\tp=%1.4f\r\n\r\n", res.Df, res.ChiSquare, p);
  else
    ReportLine(out, "%d\t\t%6.6f\tp=%1.4f\r\n\r\n", res.Df, res.ChiSquare, p);
  ReportLine(out, "仮説：列方向の因子と行方向の因子は独立である。\r\n\r\n");
  // The three texts stand for rejection at both the 5% and 1% levels, rejection at 5% only, and
  // acceptance at both.
  out.Append(Sj(Judgement(p, "判定：有意水準５％仮説を棄却 １％仮説を棄却\r\n\r\n",
                                  "判定：有意水準５％仮説を棄却 １％仮説を採択\r\n\r\n",
                                  "判定：有意水準５％仮説を採択 １％仮説を採択\r\n\r\n")));
}

Outcome ChiSquareTest(Workbook& wb, Host& host) {
  const SectionTwins<ChiSquareResult> effects = ChiSquareEffectTwins(wb);
  // The lambdas below capture these locals by reference, so check and computation work on the same
  // rectangle; they must not be called after this function returns.
  const int c1 = wb.CurrentCol, r1 = wb.CurrentRow, c2 = wb.SelEndCol, r2 = wb.SelEndRow;
  return RunReport<ChiSquareResult>(wb, host,
                                    {.Check = [&] { return CheckChiSquareTable(wb, c1, r1, c2, r2); },
                                     .Compute = [&] { return ComputeChiSquare(GatherTable(wb, c1, r1, c2, r2)); },
                                     .Write = WriteChiSquare,
                                     .Sections = {
                                         effects.Text,
                                     },
                                     .JsonSections = {effects.Json}});
}

}  // namespace dalvora
