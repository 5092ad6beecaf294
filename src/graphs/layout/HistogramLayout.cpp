#include "graphs/layout/HistogramLayout.h"

#include <algorithm>
#include <cmath>

#include "model/Cp932.h"
#include "model/Numbers.h"
#include "model/Workbook.h"

namespace dalvora {

int HistogramClassCount(int n) {
  const int k = static_cast<int>(std::sqrt(static_cast<double>(n))) + 1;
  return std::clamp(k, HistogramTally::kMinClasses, HistogramTally::kMaxClasses);
}

HistogramTally CountHistogram(const Workbook& wb, int col) {
  HistogramTally h;
  const int n = wb.ColumnCount(col);
  h.Classes = HistogramClassCount(n);
  const double max = wb.ColumnMax(col), min = wb.ColumnMin(col);
  double w = (max - min) / h.Classes;
  // Extremes near the ends of the double range overflow their difference.
  if (!std::isfinite(w)) w = max / h.Classes - min / h.Classes;
  h.Column = col;
  h.Min = min;
  h.Width = w;
  double bound[HistogramTally::kMaxClasses];  // bound[i] = b_i for i = 1..9
  for (int i = 1; i < HistogramTally::kMaxClasses; ++i) bound[i] = min + i * w;
  const StatData& column = wb.Columns[col];
  for (int row = 1; row <= Workbook::kLastRow; ++row) {
    if (!column.IsData(row)) continue;
    const double t = column.Value(row);
    int cls = 0;
    for (int i = HistogramTally::kMaxClasses - 1; i >= 1; --i)
      if (t > bound[i]) {
        cls = i;
        break;
      }
    // min + k w may round to just below max; the largest values must still
    // land in the last class, which is drawn.
    if (cls > h.Classes - 1) cls = h.Classes - 1;
    ++h.Counts[cls];
  }
  return h;
}

HistogramBars LayoutHistogram(const HistogramTally& counts, int width, int height) {
  HistogramBars out;
  out.TitleBox = {10, 10, width - 10, height - 10};
  const int k = std::clamp(counts.Classes, 0, HistogramTally::kMaxClasses);
  if (k == 0) return out;
  const int maxc = *std::max_element(counts.Counts, counts.Counts + k);
  const double u = static_cast<double>(4 * width / 5) / (5 * k - 2);
  // No counts at all leaves every bar flat rather than dividing by zero.
  const double v = maxc > 0 ? static_cast<double>(3 * height / 5) / maxc : 0.0;
  const int base = 9 * height / 10, x0 = width / 10;
  out.Base = {{TruncPixel(x0 - 0.7 * u), base}, {TruncPixel(0.7 * u + 9 * width / 10), base}};
  for (int i = 0; i < k; ++i)
    out.Bars.push_back({TruncPixel((5 * i - 0.7) * u + x0), TruncPixel(base - counts.Counts[i] * v),
                        TruncPixel((5 * i + 3.7) * u + x0), base});
  return out;
}

std::string HistogramTitle(const Workbook& wb, int col) {
  if (col >= 0 && col < Workbook::kColumns && wb.Columns[col].HasText(0))
    return Format("第%d列（ラベル：%s）のヒストグラム", col,
                  Cp932ToUtf8(wb.Columns[col].CellText(0)).c_str());
  return Format("第%d列（ラベル：なし）のヒストグラム", col);
}

}  // namespace dalvora
