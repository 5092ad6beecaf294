// Pixel edges and hit tests of the grid, from the workbook's widths and scroll
// offsets; shared by the sheet, its headers and the printout.
#pragma once

namespace dalvora {

class Workbook;

int ColumnLeft(const Workbook& wb, int col);
int ColumnRight(const Workbook& wb, int col);
int RowTop(const Workbook& wb, int row);
int RowBottom(const Workbook& wb, int row);
// -999 left of or above the first pixel; the last column or row beyond the end.
int ColumnAt(const Workbook& wb, int x);
int RowAt(const Workbook& wb, int y);

// The part of the sheet a window of the given client size shows.
struct VisibleRange {
  int FirstRow;
  int LastRow;
  int FirstCol;
  int FirstCrossingCol;  // 31 when every column fits
};
VisibleRange VisibleCells(const Workbook& wb, int clientWidth, int clientHeight);

// Width from the longest text of the column: (bytes + 1) x 8.5, or 85 when empty.
void AutoFitColumn(Workbook& wb, int col);

}  // namespace dalvora
