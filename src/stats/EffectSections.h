// The section 「[効果量と95%信頼区間]」 at the end of each analysis that has
// one: the effect sizes, their intervals, the exact p where the sample is
// small, and the line to paste. Each section writes nothing unless the run
// settings ask for it; it reads the data again from the workbook, which the
// analysis has not changed, so that no report's own arithmetic changes.
#pragma once
#include <vector>

#include "model/ResultText.h"
#include "model/Workbook.h"
#include "stats/AnalysisInput.h"
#include "stats/ContingencyTable.h"
#include "stats/Descriptive.h"
#include "stats/OneWayAnova.h"
#include "stats/RankCorrelation.h"
#include "stats/RankTests.h"
#include "stats/ReportRun.h"
#include "stats/TwoSampleTests.h"
#include "stats/TwoWayAnova.h"

namespace dalvora {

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
void WriteLineEffects(ResultText& out, const Workbook& wb);
template <typename Result>
ReportSection<Result> LineEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const Result&) {
    if (wb.Options.Extras.EffectSizes) WriteLineEffects(out, wb);
  };
}

}  // namespace dalvora
