#include "stats/Analyses.h"

#include "model/Host.h"
#include "model/ReportRecord.h"
#include "model/Workbook.h"

namespace dalvora {
namespace {

struct Entry {
  int Id;
  Outcome (*Run)(Workbook&, Host&);
};

constexpr Entry kAnalyses[] = {
    {101, DescriptiveStatistics}, {102, RegressionLine},      {106, EqualVarianceFTest},
    {107, PairedTTest},           {108, UnpairedTTest},       {109, OneWayAnova},
    {110, TwoWayAnovaNoRep},      {111, TwoWayAnovaRep},      {112, ChiSquareTest},
    {113, WilcoxonTest},          {114, MannWhitneyTest},     {115, KruskalWallisTest},
    {116, FriedmanTest},          {117, ThompsonTest},        {118, GrubbsSmirnovTest},
    {119, RandomNumberTable},     {120, RegressionCurve},     {121, SpearmanCorrelation},
    {122, KendallCorrelation},    {134, SteelDwassTest},      {135, SteelTest},
};

}  // namespace

bool IsAnalysisCommand(int id) {
  for (const Entry& e : kAnalyses)
    if (e.Id == id) return true;
  return false;
}

Outcome RunAnalysis(int id, Workbook& wb, Host& host) {
  for (const Entry& e : kAnalyses)
    if (e.Id == id) {
      // A command that stops leaves the results, and so what they hold, as they were.
      ReportRecord before = std::move(wb.LastReport);
      StartReportRecord(wb);
      const Outcome outcome = e.Run(wb, host);
      if (outcome == Outcome::Reported) KeepReportRecord(wb, id);
      else wb.LastReport = std::move(before);
      return outcome;
    }
  return Outcome::Unavailable;
}

void FinishReport(Workbook& wb, Host& host) {
  wb.Modified = true;
  wb.ShowView(host, kResultView);
}

}  // namespace dalvora
