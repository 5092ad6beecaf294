// What the graph views show, kept with the workbook for the whole run.
#pragma once

namespace dalvora {

struct GraphState {
  static constexpr int kNoCurve = 999;
  static constexpr int kMaxClasses = 64;

  // Scatter plot: 0 = straight line, 1 to 6 = the regression curves, 999 = none.
  int CurveType = kNoCurve;
  void SetCurveType(int t) { CurveType = (t >= 0 && t <= 6) ? t : kNoCurve; }

  // Histogram: the class counts of the last histogram command.
  int HistogramClasses = 0;
  int HistogramCounts[kMaxClasses] = {};
  double HistogramLow = 0.0;
  double HistogramWidth = 0.0;
  int HistogramColumn = 1;

  // Group comparison graph: 0 = two groups (X, Y), 1 = one factor, 2 = two factors.
  int GroupGraphKind = 0;
};

}  // namespace dalvora
