// Spearman's and Kendall's rank correlation of the paired X and Y columns.
#pragma once

namespace dalvora {

class Workbook;

struct RankCorrelationResult {
  double Coefficient = 0.0;  // rs or tau
  double Z = 0.0, P = 1.0;
};

// Both rank the X values in wb.FirstRanks and the Y values in wb.SecondRanks.
RankCorrelationResult ComputeSpearman(Workbook& wb);
RankCorrelationResult ComputeKendall(Workbook& wb);

}  // namespace dalvora
