// Chi-square test of independence on the selected table of counts.
#pragma once

namespace dalvora {

class Workbook;

// The number of cells of the rectangle that hold a value. Cells of the label
// row and the label column never do: they hold captions, not counts.
int RangeValueCount(const Workbook& wb, int c1, int r1, int c2, int r2);

// False when a cell of the rectangle that holds a value converted to an
// infinite number (a text such as 1e999): no statistic can use it.
bool RangeValuesFinite(const Workbook& wb, int c1, int r1, int c2, int r2);
bool ColumnValuesFinite(const Workbook& wb, int col);
// The message for that case.
inline constexpr const char* kValueTooLarge = "値が大きすぎるデータがあります。計算できません。";

struct ChiSquareResult {
  int Df = 0;
  double ChiSquare = 0.0;
  double P = 1.0;
  bool Corrected = false;  // 2 x 2 with Yates' correction
};

// Statistic of the complete table c1..c2 x r1..r2 (at least 2 x 2, every
// margin positive, no negative count: the command checks these first).
ChiSquareResult ComputeChiSquare(const Workbook& wb, int c1, int r1, int c2, int r2);

}  // namespace dalvora
