// Checks of the data that several analyses make before they compute.
#pragma once
#include <span>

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

// False when a data value of the column or rectangle is infinite or so large
// (beyond 1e100, possible only in a data file such as "1e300") that sums of
// squares of a full column would overflow.
bool ColumnValuesInRange(const Workbook& wb, int col);
bool RangeValuesInRange(const Workbook& wb, int c1, int r1, int c2, int r2);
// The same over values gathered from the sheet.
bool ValuesInRange(std::span<const double> values);

// True when every data cell of the column holds the same value (or none does).
bool ColumnConstant(const Workbook& wb, int col);

}  // namespace dalvora
