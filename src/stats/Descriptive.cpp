#include "stats/Descriptive.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "model/Host.h"
#include "model/Report.h"
#include "model/Workbook.h"
#include "stats/AnalysisInput.h"
#include "stats/Analyses.h"
#include "stats/ColumnChecks.h"
#include "stats/EffectSections.h"
#include "stats/ReportRun.h"

namespace dalvora {
namespace {

constexpr double kNone = -999.0;

// The value of the largest rank at or below `rank` that some value has.
double SearchDown(const std::vector<double>& byRank, int rank) {
  for (int k = rank; k >= 1; --k)
    if (byRank[k - 1] != kNone) return byRank[k - 1];
  return kNone;
}

}  // namespace

std::vector<double> ValuesByRank(Values v) {
  const int n = static_cast<int>(v.size());
  std::vector<double> byRank(n, kNone);
  // A value's rank is one more than the number of values below it; of the
  // values sharing a rank the first in row order is the one the rank names.
  if (std::any_of(v.begin(), v.end(), [](double x) { return std::isnan(x); })) {
    // No order to sort by: count as the sheet counts.
    for (int i = n - 1; i >= 0; --i) {
      int smaller = 0;
      for (double u : v)
        if (u < v[i]) ++smaller;
      byRank[smaller] = v[i];
    }
    return byRank;
  }
  // Sorted stably, a tie group keeps row order (0 before -0 or after it as
  // the rows have them), and only its first place holds a rank.
  std::vector<double> sorted(v.begin(), v.end());
  std::stable_sort(sorted.begin(), sorted.end());
  for (int k = 0; k < n; ++k)
    if (k == 0 || sorted[k - 1] < sorted[k]) byRank[k] = sorted[k];
  return byRank;
}

double ValuesMedian(Values v) {
  const std::vector<double> byRank = ValuesByRank(v);
  const int n = static_cast<int>(v.size());
  auto at = [&](int rank) { return rank >= 1 && rank <= n ? byRank[rank - 1] : kNone; };
  if (n % 2 != 0) return SearchDown(byRank, (n + 1) / 2);
  const int k = n / 2;
  const double a = at(k), b = at(k + 1);
  if (a != kNone && b != kNone) return (a + b) / 2;
  if (a != kNone) return a;  // a's tie group covers rank k + 1 too
  if (b != kNone) return (SearchDown(byRank, k - 1) + b) / 2;
  return SearchDown(byRank, k - 1);
}

std::string CheckDescriptive(const Workbook& wb, int col) {
  if (col == 0) return "計算したい列を選択してください。";
  if (wb.ColumnCount(col) < 3) return "データが少なすぎます。";
  if (!ColumnValuesInRange(wb, col)) return kValueTooLarge;
  return {};
}

DescriptiveResult Describe(const ColumnValues& column) {
  const Values v = column.Values;
  DescriptiveResult r;
  r.Col = column.Col;
  r.Label = column.Label;
  r.Count = static_cast<int>(v.size());
  r.Mean = ValuesMean(v);
  r.SdN = ValuesSdN(v);
  r.Sd = ValuesSd(v);
  r.Sem = r.Sd / std::sqrt(static_cast<double>(r.Count));
  r.Max = ValuesMax(v);
  r.Min = ValuesMin(v);
  r.Median = ValuesMedian(v);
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
                                                 .Compute = [&] { return Describe(GatherColumn(wb, c)); },
                                                 .Write = WriteDescriptive,
                                                 .Sections = {
                                                     effects.Text,
                                                 },
                                                 .JsonSections = {effects.Json}});
}

}  // namespace dalvora
