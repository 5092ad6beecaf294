// Rank comparisons of one-factor groups with adjusted p values: Steel-Dwass
// (every pair) and Steel (every group against a control).
#pragma once
#include <vector>

#include "model/ResultText.h"
#include "stats/AdjustedComparison.h"

namespace dalvora {

// Two groups ranked together (mid-ranks for ties): z = (R - E) / sqrt(V) for
// the rank sum R of `first`, E = n1 (N + 1) / 2 and the tie-corrected V. Both
// groups non-empty; 0 when every value of the two is the same.
double PairRankZ(const std::vector<double>& first, const std::vector<double>& second);

struct RankComparisonResult {
  std::vector<int> Cols;            // the groups' sheet columns
  std::vector<std::string> Labels;  // their CP932 captions
  int Control = 0;                  // Steel: the control's sheet column
  std::vector<AdjustedPair> Pairs;  // z and the adjusted p
};

// Every pair i < j; p = P(Q(k, infinity) > sqrt(2) |z|).
RankComparisonResult ComputeSteelDwass(const std::vector<GroupValues>& groups);
// Every group against groups[control], z the treatment's; p from the
// multivariate normal with correlations lambda_i lambda_j,
// lambda_i = sqrt(n_i / (n_i + n_0 + 1)), the exact null correlations of the rank sums.
RankComparisonResult ComputeSteel(const std::vector<GroupValues>& groups, int control);

// The whole reports of the two commands.
void WriteSteelDwass(ResultText& out, const RankComparisonResult& r);
void WriteSteel(ResultText& out, const RankComparisonResult& r);

}  // namespace dalvora
