// The analysis commands: each a function of the workbook and the host.
#pragma once

namespace dalvora {

class Host;
class Workbook;

enum class Outcome {
  Reported,     // a report was written (or, in the scatter view, the curve chosen)
  Refused,      // a message told the user why not; nothing was written
  Cancelled,    // the user cancelled an option dialog
  Unavailable,  // no such analysis in this build
};

Outcome DescriptiveStatistics(Workbook& wb, Host& host);  // 101
Outcome RegressionLine(Workbook& wb, Host& host);         // 102
Outcome EqualVarianceFTest(Workbook& wb, Host& host);     // 106
Outcome PairedTTest(Workbook& wb, Host& host);            // 107
Outcome UnpairedTTest(Workbook& wb, Host& host);          // 108
Outcome OneWayAnova(Workbook& wb, Host& host);            // 109
Outcome TwoWayAnovaNoRep(Workbook& wb, Host& host);       // 110
Outcome TwoWayAnovaRep(Workbook& wb, Host& host);         // 111
Outcome ChiSquareTest(Workbook& wb, Host& host);          // 112
Outcome WilcoxonTest(Workbook& wb, Host& host);           // 113
Outcome MannWhitneyTest(Workbook& wb, Host& host);        // 114
Outcome KruskalWallisTest(Workbook& wb, Host& host);      // 115
Outcome FriedmanTest(Workbook& wb, Host& host);           // 116
Outcome ThompsonTest(Workbook& wb, Host& host);           // 117
Outcome GrubbsSmirnovTest(Workbook& wb, Host& host);      // 118
Outcome RandomNumberTable(Workbook& wb, Host& host);      // 119
Outcome RegressionCurve(Workbook& wb, Host& host);        // 120
Outcome SpearmanCorrelation(Workbook& wb, Host& host);    // 121
Outcome KendallCorrelation(Workbook& wb, Host& host);     // 122
Outcome SteelDwassTest(Workbook& wb, Host& host);         // 134
Outcome SteelTest(Workbook& wb, Host& host);              // 135

// True for the ids above.
bool IsAnalysisCommand(int id);
// Runs analysis `id`; Unavailable for an id that is not an analysis.
Outcome RunAnalysis(int id, Workbook& wb, Host& host);

// The last steps of every report: Modified, then the result view.
void FinishReport(Workbook& wb, Host& host);

}  // namespace dalvora
