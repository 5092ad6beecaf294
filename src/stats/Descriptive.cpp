#include "stats/Descriptive.h"

#include <string_view>

#include "model/Host.h"
#include "model/Report.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"
#include "stats/ColumnChecks.h"
#include "stats/EffectSections.h"
#include "stats/ReportRun.h"

namespace dalvora {
namespace {

constexpr double kNone = -999.0;

// The value of the largest rank at or below `rank` that some value has.
double SearchDown(const StatData& column, int rank) {
  for (int k = rank; k >= 1; --k) {
    double v = column.ValueAtRank(k);
    if (v != kNone) return v;
  }
  return kNone;
}

}  // namespace

double ColumnMedian(const StatData& column, int n) {
  if (n % 2 != 0) return SearchDown(column, (n + 1) / 2);
  const int k = n / 2;
  const double a = column.ValueAtRank(k), b = column.ValueAtRank(k + 1);
  if (a != kNone && b != kNone) return (a + b) / 2;
  if (a != kNone) return a;  // a's tie group covers rank k + 1 too
  if (b != kNone) return (SearchDown(column, k - 1) + b) / 2;
  return SearchDown(column, k - 1);
}

std::string CheckDescriptive(const Workbook& wb, int col) {
  if (col == 0) return "計算したい列を選択してください。";
  if (wb.ColumnCount(col) < 3) return "データが少なすぎます。";
  if (!ColumnValuesInRange(wb, col)) return kValueTooLarge;
  return {};
}

DescriptiveResult Describe(const Workbook& wb, int col) {
  DescriptiveResult r;
  r.Col = col;
  r.Label = wb.Columns[col].CellText(0);
  r.Count = wb.ColumnCount(col);
  r.Mean = wb.ColumnMean(col);
  r.SdN = wb.ColumnSdN(col);
  r.Sd = wb.ColumnSd(col);
  r.Sem = wb.ColumnSem(col);
  r.Max = wb.ColumnMax(col);
  r.Min = wb.ColumnMin(col);
  r.Median = ColumnMedian(wb.Columns[col], r.Count);
  return r;
}

void WriteDescriptive(ResultText& out, const DescriptiveResult& d) {
  // The rules are plain ASCII and go in as they are.
  const std::string_view rule = "----------------------------------------------------------------------------\r\n";
  ReportLine(out, "<<< 基本統計量 >>>\r\n");
  ReportLine(out, "第%d列：%s\r\n\r\n", d.Col, d.Label.c_str());
  out.Append(rule);
  ReportLine(out, "個数　\t\t平均値　\t最大値　\t最小値  \t中央値\r\n");
  out.Append(rule);
  ReportLine(out, " %d\t\t%6.6f\t%6.6f\t%6.6f\t%6.6f\r\n", d.Count, d.Mean, d.Max, d.Min, d.Median);
  ReportLine(out, "----------------------------------------------------------------------------\r\n\r\n");
  out.Append(rule);
  ReportLine(out, "標準偏差　　\t不偏標準偏差\t標準誤差\r\n");
  out.Append(rule);
  ReportLine(out, "%6.6f\t%6.6f\t%6.6f\r\n", d.SdN, d.Sd, d.Sem);
  ReportLine(out, "----------------------------------------------------------------------------\r\n\r\n");
}

Outcome DescriptiveStatistics(Workbook& wb, Host& host) {
  const SectionTwins<DescriptiveResult> effects = DescriptiveEffectTwins(wb);
  const int c = wb.CurrentCol;
  return RunReport<DescriptiveResult>(wb, host, {.Check = [&] { return CheckDescriptive(wb, c); },
                                                 .Compute = [&] { return Describe(wb, c); },
                                                 .Write = WriteDescriptive,
                                                 .Sections = {
                                                     effects.Text,
                                                 },
                                                 .JsonSections = {effects.Json}});
}

}  // namespace dalvora
