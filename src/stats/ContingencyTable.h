// Chi-square test of independence on the selected table of counts.
#pragma once
#include <string>

#include "model/ResultText.h"
#include "stats/AnalysisInput.h"
#include "stats/ColumnChecks.h"

namespace dalvora {

class Workbook;

struct ChiSquareResult {
  std::string Refusal;  // UTF-8 message; empty when the statistic is finite
  int C1 = 0, R1 = 0, C2 = 0, R2 = 0;
  int Df = 0;
  double ChiSquare = 0.0;  // printed under 「T-Value」
  double P = 1.0;
  bool Corrected = false;  // 2 x 2 with Yates' correction
};

// Statistic of the complete table as GatherTable gathers it (at least 2 x 2,
// every margin positive, no negative count: the command checks these first).
ChiSquareResult ComputeChiSquare(const CellTable& table);
// Those checks; empty when the table passes.
std::string CheckChiSquareTable(const Workbook& wb, int c1, int r1, int c2, int r2);
void WriteChiSquare(ResultText& out, const ChiSquareResult& r);

}  // namespace dalvora
