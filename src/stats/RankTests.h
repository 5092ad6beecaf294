// Wilcoxon, Mann-Whitney, Kruskal-Wallis and Friedman: the statistics, apart
// from the commands that check the input and write the reports.
#pragma once
#include <string>
#include <vector>

#include "model/ResultText.h"
#include "stats/AnalysisInput.h"

namespace dalvora {

struct WilcoxonResult {
  int XCol = 0, YCol = 0;
  std::string XLabel, YLabel;
  int N = 0;  // non-zero differences
  double TPlus = 0.0, TMinus = 0.0, T = 0.0;  // T, the smaller rank sum, is printed as 「U-Value」
  double Mean = 0.0, Variance = 0.0, Z = 0.0, P = 1.0;
};
// The differences x - y of the pairs that are not zero.
std::vector<double> NonZeroDifferences(const PairedColumns& xy);
// Over the pairs (their columns and captions) and their non-zero
// differences; needs at least one.
WilcoxonResult ComputeWilcoxon(const PairedColumns& xy, const std::vector<double>& differences);
void WriteWilcoxon(ResultText& out, const WilcoxonResult& res);

struct MannWhitneyResult {
  int XCol = 0, YCol = 0;
  std::string XLabel, YLabel;
  int N1 = 0, N2 = 0;
  double R1 = 0.0, U = 0.0, V = 0.0, Z = 0.0;
  double Upper = 0.5, Lower = 0.5, TwoSided = 1.0;
};
// X against Y; needs both non-empty and not all values equal.
MannWhitneyResult ComputeMannWhitney(const ColumnValues& x, const ColumnValues& y);
void WriteMannWhitney(ResultText& out, const MannWhitneyResult& res);

struct KruskalWallisResult {
  static constexpr int kMaxGroups = 30;
  int K = 0, N = 0;
  int Cols[kMaxGroups] = {};
  std::string Labels[kMaxGroups];
  int Counts[kMaxGroups] = {};
  double RankSums[kMaxGroups] = {};
  double H = 0.0, P = 1.0;
  double Crit01 = 0.0, Crit05 = 0.0;
};
// Over the flagged group columns; needs every group non-empty, at most 1505
// values, N > k and not all values equal.
KruskalWallisResult ComputeKruskalWallis(const std::vector<ColumnValues>& groups);
void WriteKruskalWallis(ResultText& out, const KruskalWallisResult& res);
// Pairwise verdict of groups i and j (indexes into the result): "**", "*" or "-".
const char* KruskalWallisPairMark(const KruskalWallisResult& res, int i, int j);
// The first refusal of the flagged groups for Kruskal-Wallis and the rank
// comparisons of the same groups; empty when they pass.
std::string CheckKruskalWallisGroups(const std::vector<ColumnValues>& groups);

struct FriedmanResult {
  int C1 = 0, R1 = 0, C2 = 0, R2 = 0;
  double ColumnChiSquare = 0.0, ColumnP = 1.0;
  double RowChiSquare = 0.0, RowP = 1.0;
};
// Over a complete table of at most 5 x 30.
FriedmanResult ComputeFriedman(const CellTable& table);
void WriteFriedman(ResultText& out, const FriedmanResult& res);

}  // namespace dalvora
