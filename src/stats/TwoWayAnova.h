// Two-way analyses of variance: without repetition on the selected range, and
// with repetition (unweighted means) on the two-factor grid.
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

class Workbook;

struct NoRepResult {
  std::string Refusal;  // UTF-8 message; empty when the analysis ran
  int C1 = 0, R1 = 0, C2 = 0, R2 = 0;
  // Rows are the report's factor A, columns its factor B: SR is printed as
  // 「SA=」, SC as 「SB=」, and so VR, VC, FR, FC as VA, VB, FA, FB.
  double SR = 0, SC = 0, SE = 0;
  int DfR = 0, DfC = 0, DfE = 0;
  double VR = 0, VC = 0, VE = 0, FR = 0, FC = 0, PR = 1, PC = 1;
  std::vector<ComparisonSection> RowComparisons, ColumnComparisons;
  std::optional<HolmSection> RowHolm, ColumnHolm;  // ticked, and the factor's P < 0.05
};

struct RepCell {
  int A = 0, B = 0;  // levels, from 1
  int Col = 0;       // sheet column
  int Count = 0;
  double Mean = 0;
  CentredSums Spread;  // the cell's values about their mean
};

struct RepResult {
  std::string Refusal;
  int A = 0, B = 0;            // numbers of levels
  std::vector<RepCell> Cells;  // B level outer, A level inner
  double HarmonicSize = 0;
  double SA = 0, SB = 0, SAB = 0, SE = 0;
  int DfA = 0, DfB = 0, DfAB = 0, DfE = 0;
  double VA = 0, VB = 0, VAB = 0, VE = 0, FA = 0, FB = 0, FAB = 0;
  double PA = 1, PB = 1, PAB = 1;
  bool Pooled = false;  // interaction not significant: pooled into the error
  int PooledDf = 0;
  double PooledVE = 0;
  std::vector<ComparisonSection> Comparisons;
  std::optional<HolmSection> Holm;  // ticked: the levels when pooled, else the cells
};

// The range checks only, which come before the dialog; empty when they pass.
std::string CheckNoRepRange(const Workbook& wb);
// Well-conditioned tables keep the one-pass sums the reports have always
// had; `form` can insist on the sums about the means. The table is the
// selected range once CheckNoRepRange has passed it (every cell a value);
// the grid is GatherGrid's.
NoRepResult ComputeNoRep(const CellTable& table, const CompareSettings& settings, SumsForm form = SumsForm::Chosen);
RepResult ComputeRep(const FactorGrid& grid, const CompareSettings& settings, SumsForm form = SumsForm::Chosen);
void WriteNoRep(ResultText& out, const NoRepResult& r);
void WriteRep(ResultText& out, const RepResult& r);

}  // namespace dalvora
