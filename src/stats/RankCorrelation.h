// Spearman's and Kendall's rank correlation of the paired X and Y columns.
#pragma once
#include <string>

#include "model/ResultText.h"
#include "stats/AnalysisInput.h"

namespace dalvora {

class Workbook;

struct RankCorrelationResult {
  int XCol = 0, YCol = 0;
  std::string XLabel, YLabel;
  double Coefficient = 0.0;  // rs, or Kendall's tau printed as 「r=」
  double Z = 0.0, P = 1.0;
};

// The checks both make first; empty when X and Y pass.
std::string CheckRankCorrelation(const Workbook& wb);
RankCorrelationResult ComputeSpearman(const PairedColumns& xy);
RankCorrelationResult ComputeKendall(const PairedColumns& xy);
void WriteSpearman(ResultText& out, const RankCorrelationResult& res);
void WriteKendall(ResultText& out, const RankCorrelationResult& res);

}  // namespace dalvora
