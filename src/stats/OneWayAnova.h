// One-way analysis of variance over the flagged group columns, factorial or
// repeated measures, with the chosen multiple comparisons.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "model/CentredSums.h"
#include "model/ResultText.h"
#include "model/Settings.h"
#include "stats/AdjustedComparison.h"
#include "stats/AnalysisInput.h"
#include "stats/MultipleComparison.h"

namespace dalvora {

struct AnovaGroup {
  int Col = 0;
  std::string Label;  // CP932 caption of the column
  int Count = 0;
  double Mean = 0;
  CentredSums Spread;  // the column's values about their mean
};

struct OneWayResult {
  std::string Refusal;  // UTF-8 message; empty when the analysis ran
  bool Repeated = false;
  std::vector<AnovaGroup> Groups;
  int Total = 0;         // N, all values
  int GroupSize = 0;     // repeated measures: the common size n
  double SA = 0, SE = 0, ST = 0;  // ST is printed as 「S=」
  int DfA = 0, DfE = 0;
  double VA = 0, VE = 0, FA = 0, P = 1;
  std::vector<ComparisonSection> Comparisons;  // only when P < 0.05
  std::optional<HolmSection> Holm;             // ticked, and P < 0.05
  std::optional<DunnettSection> Dunnett;       // ticked, and P < 0.05
  std::optional<GamesHowellSection> GamesHowell;  // whenever ticked: Welch's test has its own rule
};

// The groups as GatherGroups gathers them, in column order. Well-conditioned
// groups keep the one-pass sums the reports have always had; `form` can
// insist on the sums about the means.
OneWayResult ComputeOneWay(const std::vector<ColumnValues>& groups, const OneWaySettings& settings,
                           SumsForm form = SumsForm::Chosen);
void WriteOneWay(ResultText& out, const OneWayResult& r);

}  // namespace dalvora
