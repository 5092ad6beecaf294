// The section 「[効果量と95%信頼区間]」 at the end of each analysis that has
// one: the effect sizes, their intervals, the exact p where the sample is
// small, and the line to paste. Each section writes nothing unless the run
// settings ask for it; it reads the data again from the workbook, which the
// analysis has not changed, so that no report's own arithmetic changes.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/Json.h"

#include "model/ResultText.h"
#include "model/Workbook.h"
#include "stats/AnalysisInput.h"
#include "stats/ContingencyTable.h"
#include "stats/Descriptive.h"
#include "stats/OneWayAnova.h"
#include "stats/RankCorrelation.h"
#include "stats/RankTests.h"
#include "stats/ReportRun.h"
#include "stats/ReportSectionLines.h"
#include "stats/SectionTwins.h"
#include "stats/TwoSampleTests.h"
#include "stats/TwoWayAnova.h"

namespace dalvora {

// The numbers of one section, built once for the text and the JSON twin.
struct EffectLine {
  std::string Key;          // its key under "effect_sizes"
  std::string Label, Name;  // UTF-8, as the line prints them
  Estimate Value;
  Digits Precision = Digits::Six;
};
struct EffectExact {
  bool Fisher = false;  // else the rank test's exact p
  ExactTest Test = ExactTest::Wilcoxon;
  ExactP Result;
};
struct EffectSection {
  std::vector<EffectLine> Estimates;
  std::optional<EffectExact> Exact;
  std::vector<std::string> Apa;  // the lines to paste, each beginning 「記載例：」 (UTF-8)
  // Numbers the lines to paste print that the analysis's own keys lack.
  std::vector<std::pair<std::string, double>> Statistics;
};
void WriteEffectSection(ResultText& out, const EffectSection& s);
// "effect_sizes": each estimate under its key, "exact_p", "apa" and "statistics".
void WriteEffectSectionJson(Json& results, const EffectSection& s);

// The sections with their JSON twins; each builds nothing unless the run
// settings ask for the section.
SectionTwins<DescriptiveResult> DescriptiveEffectTwins(const Workbook& wb);
SectionTwins<FTestResult> FTestEffectTwins(const Workbook& wb);
SectionTwins<TTestResult> PairedTEffectTwins(const Workbook& wb);
SectionTwins<TTestResult> UnpairedTEffectTwins(const Workbook& wb);
SectionTwins<OneWayResult> OneWayEffectTwins(const Workbook& wb);
SectionTwins<NoRepResult> NoRepEffectTwins(const Workbook& wb);
SectionTwins<RepResult> RepEffectTwins(const Workbook& wb);
SectionTwins<ChiSquareResult> ChiSquareEffectTwins(const Workbook& wb);
SectionTwins<WilcoxonResult> WilcoxonEffectTwins(const Workbook& wb);
SectionTwins<MannWhitneyResult> MannWhitneyEffectTwins(const Workbook& wb);
SectionTwins<KruskalWallisResult> KruskalWallisEffectTwins(const Workbook& wb);
SectionTwins<FriedmanResult> FriedmanEffectTwins(const Workbook& wb);
SectionTwins<RankCorrelationResult> SpearmanEffectTwins(const Workbook& wb);
SectionTwins<RankCorrelationResult> KendallEffectTwins(const Workbook& wb);

// The text sections alone (the Text of the twins above).
ReportSection<DescriptiveResult> DescriptiveEffects(const Workbook& wb);
ReportSection<FTestResult> FTestEffects(const Workbook& wb);
ReportSection<TTestResult> PairedTEffects(const Workbook& wb);
ReportSection<TTestResult> UnpairedTEffects(const Workbook& wb);
ReportSection<OneWayResult> OneWayEffects(const Workbook& wb);
ReportSection<NoRepResult> NoRepEffects(const Workbook& wb);
ReportSection<RepResult> RepEffects(const Workbook& wb);
ReportSection<ChiSquareResult> ChiSquareEffects(const Workbook& wb);
ReportSection<WilcoxonResult> WilcoxonEffects(const Workbook& wb);
ReportSection<MannWhitneyResult> MannWhitneyEffects(const Workbook& wb);
ReportSection<KruskalWallisResult> KruskalWallisEffects(const Workbook& wb);
ReportSection<FriedmanResult> FriedmanEffects(const Workbook& wb);
ReportSection<RankCorrelationResult> SpearmanEffects(const Workbook& wb);
ReportSection<RankCorrelationResult> KendallEffects(const Workbook& wb);

// The regression line's section, from X and Y of the workbook.
EffectSection LineEffectSection(const Workbook& wb);
void WriteLineEffects(ResultText& out, const Workbook& wb);
template <typename Result>
SectionTwins<Result> LineEffectTwins(const Workbook& wb) {
  return MakeTwins<Result, EffectSection>(
      [&wb](const Result&) -> std::optional<EffectSection> {
        if (!wb.Options.Extras.EffectSizes) return std::nullopt;
        return LineEffectSection(wb);
      },
      WriteEffectSection, WriteEffectSectionJson);
}
template <typename Result>
ReportSection<Result> LineEffects(const Workbook& wb) {
  return LineEffectTwins<Result>(wb).Text;
}

}  // namespace dalvora
