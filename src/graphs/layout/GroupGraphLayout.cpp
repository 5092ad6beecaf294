/*
 * Lays out group means with their spread and turns the layout into strokes and texts for a
 * painter. ComputeGroupLayout reads the statistics from the workbook, gives each group an x
 * position and fits the vertical range; DrawGroupGraph then converts those values to pixels and
 * adds labels, legend and title. Drawing reads the workbook again for the texts, so both steps
 * need the same workbook state and client size, or labels and marks drift apart. A two-factor grid
 * is checked again during layout, and a grid that fails leaves the layout without series or
 * levels.
 */
#include "graphs/layout/GroupGraphLayout.h"

#include <algorithm>
#include <cmath>

#include "model/Cp932.h"
#include "model/Numbers.h"
#include "model/Workbook.h"

namespace dalvora {

namespace {

// An entry outside 1..kLastCol counts as an empty cell, so a passing entry can index a column.
bool HoldsColumn(int entry) { return entry >= 1 && entry <= Workbook::kLastCol; }

GroupStat StatOf(const Workbook& wb, int col, double x) {
  return {x, wb.ColumnMean(col), wb.ColumnSd(col), col};
}

std::string Utf8(const char* cp932) { return Cp932ToUtf8(cp932); }

// A label box 40 pixels wide centred on x, along the bottom 30 pixels.
PixelRect LabelBox(int x, int bottom) { return {x - 20, bottom - 30, x + 20, bottom}; }

}  // namespace

bool TwoFactorDesignValid(const Workbook& wb, int* aOut, int* bOut) {
  const auto& grid = wb.TwoFactorGrid;
  if (!HoldsColumn(grid[0][0])) return false;
  int a = 0, b = 0;
  // A is the last level set in the first column and B the last set in the first row. Gaps are not
  // noticed here: with levels 1 and 3 set, A is 3, and the full scan below rejects the empty level
  // 2.
  for (int i = 1; i <= Workbook::kLevels; ++i)
    if (HoldsColumn(grid[i - 1][0])) a = i;
  for (int j = 1; j <= Workbook::kLevels; ++j)
    if (HoldsColumn(grid[0][j - 1])) b = j;
  if (a < 2 || b < 2) return false;
  for (int i = 1; i <= Workbook::kLevels; ++i)
    for (int j = 1; j <= Workbook::kLevels; ++j) {
      const int entry = grid[i - 1][j - 1];
      const bool inside = i <= a && j <= b;
      // Rejects both a hole inside the A by B block and a stray column outside it. Past this test
      // an inside entry is known to be a column, so the count below can use it.
      if (HoldsColumn(entry) != inside) return false;
      if (inside && wb.ColumnCount(entry) < 3) return false;
    }
  // Written only on success; a caller's values stay untouched when the design is refused.
  if (aOut) *aOut = a;
  if (bOut) *bOut = b;
  return true;
}

int GroupGraphLayout::ValueToX(double x) const {
  if (Right == Left) return 0;
  return TruncPixel((x - Left) * Width / (Right - Left));
}

int GroupGraphLayout::ValueToY(double y) const {
  if (Top == Bottom) return Height / 2;
  // Rows grow downward, so the distance is taken from Top: a larger value gets a smaller row.
  return TruncPixel((Top - y) * Height / (Top - Bottom));
}

GroupGraphLayout ComputeGroupLayout(const Workbook& wb, GroupGraphKind kind, int clientWidth, int clientHeight) {
  GroupGraphLayout g;
  g.Kind = kind;
  g.Width = std::min(clientWidth, kGraphMaxWidth);
  g.Height = std::min(clientHeight, kGraphMaxHeight);
  g.Left = 0.0;
  g.Right = g.Width;
  const double w = g.Width;
  switch (kind) {
    case GroupGraphKind::TwoGroups:
      g.Series.push_back({StatOf(wb, wb.XCol, (2 * g.Left + g.Right) / 3),
                          StatOf(wb, wb.YCol, (g.Left + 2 * g.Right) / 3)});
      break;
    case GroupGraphKind::OneFactor: {
      std::vector<int> cols;
      for (int c = 1; c <= Workbook::kLastCol; ++c)
        if (wb.GroupFlags[c]) cols.push_back(c);
      g.Groups = static_cast<int>(cols.size());
      std::vector<GroupStat> series;
      // Dividing by Groups + 1 leaves a gap at both edges: 3 groups in 640 pixels stand at 160,
      // 320 and 480.
      for (int m = 1; m <= g.Groups; ++m)
        series.push_back(StatOf(wb, cols[m - 1], w * m / (g.Groups + 1)));
      g.Series.push_back(series);
      break;
    }
    case GroupGraphKind::TwoFactors:
      // The design may have changed since the command checked it; a grid
      // that no longer fits is not read at all.
      if (!TwoFactorDesignValid(wb, &g.A, &g.B)) return g;
      // Each further level of B is shifted 4 pixels right, so the deviation bars of one A level do
      // not lie on top of each other.
      for (int j = 1; j <= g.B; ++j) {
        std::vector<GroupStat> series;
        for (int i = 1; i <= g.A; ++i)
          series.push_back(StatOf(wb, wb.TwoFactorGrid[i - 1][j - 1], w * i / (g.A + 1) + 4 * (j - 1)));
        g.Series.push_back(series);
      }
      break;
    default: return g;
  }
  bool any = false;
  double hi = 0.0, lo = 0.0;
  for (const auto& series : g.Series)
    for (const GroupStat& s : series) {
      // The first group sets both limits; starting from 0 would stretch the range when all means
      // lie far from 0.
      if (!any || s.Mean + s.Sd > hi) hi = s.Mean + s.Sd;
      if (!any || s.Mean - s.Sd < lo) lo = s.Mean - s.Sd;
      any = true;
    }
  if (hi > lo) {
    // A third of the span is added at each end. With hi = 30 and lo = 0, d is 0.05, Top 40 and
    // Bottom -10, so in 480 rows the data runs from row 96 to row 384.
    const double d = (hi - lo) / 600;
    g.Top = hi + 200 * d;
    g.Bottom = lo - 200 * d;
  } else {
    g.Top = g.Bottom = hi;  // ValueToY puts every value on the middle row
  }
  g.Laid = true;
  return g;
}

// The plot and the legend both take their marks from here, which keeps them matched for the same
// series index.
GroupStroke SeriesMark(int series, const PixelRect& box) {
  GroupStroke mark;
  mark.Box = box;
  mark.Type = series % 2 == 0 ? GroupStroke::Circle : GroupStroke::Square;
  mark.Fill = series < 2 ? MarkFill::Black : series < 4 ? MarkFill::Grey : MarkFill::White;
  return mark;
}

GroupGraphPicture DrawGroupGraph(const GroupGraphLayout& g, const Workbook& wb, int clientWidth,
                                 int clientHeight) {
  GroupGraphPicture pic;
  const int tw = std::min(clientWidth, kGraphMaxWidth);
  const int th = std::min(clientHeight, kGraphMaxHeight);

  auto line = [&](double x1, double y1, double x2, double y2) {
    GroupStroke s;
    s.Segment = {{g.ValueToX(x1), g.ValueToY(y1)}, {g.ValueToX(x2), g.ValueToY(y2)}};
    pic.Strokes.push_back(s);
  };
  auto mark = [&](int series, const GroupStat& s) {
    const int px = g.ValueToX(s.X), py = g.ValueToY(s.Mean);
    pic.Strokes.push_back(SeriesMark(series, {px - 3, py - 3, px + 3, py + 3}));
  };
  auto barAndCaps = [&](const GroupStat& s) {
    line(s.X, s.Mean + s.Sd, s.X, s.Mean - s.Sd);
    // The 5 is in x units, which equal pixels because the x range runs from 0 to Width.
    line(s.X - 5, s.Mean + s.Sd, s.X + 5, s.Mean + s.Sd);
    line(s.X - 5, s.Mean - s.Sd, s.X + 5, s.Mean - s.Sd);
  };

  // Only the strokes are held back; the labels and title are still filled in.
  pic.TooFewGroups = g.Laid && g.Kind == GroupGraphKind::OneFactor && g.Groups < 3;
  if (g.Laid && !pic.TooFewGroups) {
    if (g.Kind == GroupGraphKind::TwoGroups) {
      const GroupStat& x = g.Series[0][0];
      const GroupStat& y = g.Series[0][1];
      mark(0, x);
      mark(0, y);
      line(x.X, x.Mean, y.X, y.Mean);
      barAndCaps(x);
      barAndCaps(y);
    } else {
      for (size_t j = 0; j < g.Series.size(); ++j) {
        const auto& series = g.Series[j];
        for (size_t i = 0; i < series.size(); ++i) {
          // Drawn before this group's own mark, which then covers the line's end. The first group
          // of a series has nothing to join, so series stay separate.
          if (i > 0) line(series[i - 1].X, series[i - 1].Mean, series[i].X, series[i].Mean);
          mark(static_cast<int>(j), series[i]);
          barAndCaps(series[i]);
        }
      }
    }
  }

  // Runs even when nothing was laid out: a refused two-factor design has A and B at 0, so its
  // loops add no text.
  switch (g.Kind) {
    case GroupGraphKind::TwoGroups:
      pic.Labels.push_back({LabelBox(tw / 3, th),
                            Format("Ｘ：第%d列（ラベル：%s）", wb.XCol,
                                   Utf8(wb.Columns[wb.XCol].CellText(0)).c_str())});
      pic.Labels.push_back({LabelBox(2 * tw / 3, th),
                            Format("Ｙ：第%d列（ラベル：%s）", wb.YCol,
                                   Utf8(wb.Columns[wb.YCol].CellText(0)).c_str())});
      break;
    case GroupGraphKind::OneFactor:
      if (!g.Series.empty())
        for (int m = 1; m <= g.Groups; ++m)
          pic.Labels.push_back({LabelBox(m * tw / (g.Groups + 1), th),
                                Utf8(wb.Columns[g.Series[0][m - 1].Column].CellText(0))});
      break;
    case GroupGraphKind::TwoFactors:
      // Labels use the position without the per-series shift, so they centre on the marks of the
      // first B level.
      for (int i = 1; i <= g.A; ++i)
        pic.Labels.push_back({LabelBox(i * tw / (g.A + 1), th), Utf8(wb.FactorAName(i))});
      for (int j = 1; j <= g.B; ++j) {
        // Rows are 20 pixels apart: level 1 starts at 15 and level 2 at 35, each level with its
        // mark to the left at the same top.
        pic.Legend.push_back({{40, 20 * j - 5, tw, th}, Utf8(wb.FactorBName(j))});
        pic.LegendMarks.push_back(SeriesMark(j - 1, {10, 20 * j - 5, 20, 20 * j + 5}));
      }
      break;
    default: break;
  }
  pic.Title = {{10, 10, tw - 10, th - 10}, "群間変動（平均値±標準偏差）"};
  return pic;
}

}  // namespace dalvora
