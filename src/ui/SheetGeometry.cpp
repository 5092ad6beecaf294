/*
 * Turns grid positions into window pixels and back by adding up column widths or multiplying the
 * row height, then taking off the scroll offset. The edge functions clamp their index, so column
 * -1 gives the edge of column 0. RowAt and VisibleCells divide by RowHeight, which must not be
 * zero.
 */
#include "ui/SheetGeometry.h"

#include <algorithm>

#include "model/Workbook.h"

namespace dalvora {

namespace {
int ClampCol(int c) { return std::clamp(c, 0, Workbook::kLastCol); }
int ClampRow(int r) { return std::clamp(r, 0, Workbook::kLastRow); }
}  // namespace

int ColumnRight(const Workbook& wb, int col) {
  col = ClampCol(col);
  int x = 0;
  for (int c = 0; c <= col; ++c) x += wb.ColWidths[c];
  return x - wb.ScrollX;
}

int ColumnLeft(const Workbook& wb, int col) {
  col = ClampCol(col);
  int x = 0;
  for (int c = 0; c < col; ++c) x += wb.ColWidths[c];
  return x - wb.ScrollX;
}

int RowTop(const Workbook& wb, int row) { return ClampRow(row) * wb.RowHeight - wb.ScrollY; }

int RowBottom(const Workbook& wb, int row) {
  return (ClampRow(row) + 1) * wb.RowHeight - wb.ScrollY;
}

int ColumnAt(const Workbook& wb, int x) {
  const int p = x + wb.ScrollX;
  if (p <= 0) return Workbook::kUnset;
  int right = 0;
  for (int c = 0; c <= Workbook::kLastCol; ++c) {
    right += wb.ColWidths[c];
    if (right >= p) return c;
  }
  return Workbook::kLastCol;
}

int RowAt(const Workbook& wb, int y) {
  const int p = y + wb.ScrollY;
  if (p <= 0) return Workbook::kUnset;
  // Rounded up, so a pixel on the border belongs to the upper row: with a height of 20, p = 20
  // gives row 0 and p = 21 row 1.
  const int row = (p + wb.RowHeight - 1) / wb.RowHeight - 1;  // smallest r with (r+1)h >= p
  return std::min(row, Workbook::kLastRow);
}

VisibleRange VisibleCells(const Workbook& wb, int clientWidth, int clientHeight) {
  VisibleRange v{};
  v.FirstRow = wb.ScrollY / wb.RowHeight;
  v.LastRow = v.FirstRow + clientHeight / wb.RowHeight;
  int start = 0;
  v.FirstCol = 0;
  for (int c = 0; c <= Workbook::kLastCol; ++c) {
    // Ends on the last column that starts at or before the scroll offset, even if it is partly
    // hidden.
    if (start > wb.ScrollX) break;
    v.FirstCol = c;
    start += wb.ColWidths[c];
  }
  v.FirstCrossingCol = Workbook::kColumns;
  for (int c = 0; c <= Workbook::kLastCol; ++c) {
    if (ColumnRight(wb, c) > clientWidth) {
      v.FirstCrossingCol = c;
      break;
    }
  }
  return v;
}

void AutoFitColumn(Workbook& wb, int col) {
  int longest = 0;
  for (int r = 0; r <= Workbook::kLastRow; ++r)
    longest = std::max(longest, wb.Columns[col].TextLength(r));
  // A longest text of 5 bytes gives 6 x 8.5 = 51 pixels.
  wb.SetColumnWidth(col, longest > 0 ? static_cast<int>((longest + 1) * 8.5) : 85);
}

}  // namespace dalvora
