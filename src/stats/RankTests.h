// Wilcoxon, Mann-Whitney, Kruskal-Wallis and Friedman: the statistics, apart
// from the commands that check the input and write the reports.
#pragma once

namespace dalvora {

class Workbook;

struct WilcoxonResult {
  int N = 0;  // non-zero differences
  double TPlus = 0.0, TMinus = 0.0, T = 0.0;
  double Mean = 0.0, Variance = 0.0, Z = 0.0, P = 1.0;
};
// Over the paired X and Y columns; ranks in wb.FirstRanks. Needs N > 0.
WilcoxonResult ComputeWilcoxon(Workbook& wb);

struct MannWhitneyResult {
  int N1 = 0, N2 = 0;
  double R1 = 0.0, U = 0.0, V = 0.0, Z = 0.0;
  double Upper = 0.5, Lower = 0.5, TwoSided = 1.0;
};
// X against Y; needs both non-empty and not all values equal.
MannWhitneyResult ComputeMannWhitney(Workbook& wb);

struct KruskalWallisResult {
  static constexpr int kMaxGroups = 30;
  int K = 0, N = 0;
  int Cols[kMaxGroups] = {};
  int Counts[kMaxGroups] = {};
  double RankSums[kMaxGroups] = {};
  double H = 0.0, P = 1.0;
  double Crit01 = 0.0, Crit05 = 0.0;
};
// Over the flagged group columns; needs every group non-empty, at most 1505
// values, N > k and not all values equal.
KruskalWallisResult ComputeKruskalWallis(Workbook& wb);
// Pairwise verdict of groups i and j (indexes into the result): "**", "*" or "-".
const char* KruskalWallisPairMark(const KruskalWallisResult& res, int i, int j);

struct FriedmanResult {
  double ColumnChiSquare = 0.0, ColumnP = 1.0;
  double RowChiSquare = 0.0, RowP = 1.0;
};
// Over the complete table c1..c2 x r1..r2 (at most 5 x 30).
FriedmanResult ComputeFriedman(Workbook& wb, int c1, int r1, int c2, int r2);

}  // namespace dalvora
