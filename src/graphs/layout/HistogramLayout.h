// The histogram: counting a column into 5 to 10 classes, and the bars.
#pragma once
#include <string>
#include <vector>

#include "graphs/layout/Pixels.h"
#include "model/GraphState.h"

namespace dalvora {

class Workbook;

// trunc(sqrt(n)) + 1, held to 5..10.
int HistogramClassCount(int n);
// Counts the data cells of column col. A value on a boundary belongs to the
// lower class; the largest value is always in the last class.
HistogramTally CountHistogram(const Workbook& wb, int col);

struct HistogramBars {
  PixelLine Base;                // drawn with the default pen
  std::vector<PixelRect> Bars;   // blue, one per class
  PixelRect TitleBox;
};
// Bars for a client area of width x height (not clamped).
HistogramBars LayoutHistogram(const HistogramTally& counts, int width, int height);

// UTF-8 title for column col: its label, or なし.
std::string HistogramTitle(const Workbook& wb, int col);

}  // namespace dalvora
