// What the graph views show, kept with the workbook for the whole run.
#pragma once

namespace dalvora {

// The class counts of the last histogram command; only the first Classes
// counts are meaningful. Classes is 0 until a histogram has been counted.
struct HistogramTally {
  static constexpr int kMinClasses = 5;
  static constexpr int kMaxClasses = 10;
  int Classes = 0;
  int Counts[kMaxClasses] = {};
  // The column counted and its classes: class i runs from Min + i Width to
  // Min + (i + 1) Width (the figures write these boundaries on their axis).
  int Column = 0;
  double Min = 0.0, Width = 0.0;
};

// The group comparison graphs: X and Y as two groups, the flagged columns of
// the one-factor design, or the two-factor design's cells.
enum class GroupGraphKind { TwoGroups = 0, OneFactor = 1, TwoFactors = 2 };

struct GraphState {
  static constexpr int kNoCurve = 999;

  // Scatter plot: 0 = straight line, 1 to 6 = the regression curves, 999 = none.
  int CurveType = kNoCurve;
  void SetCurveType(int t) { CurveType = (t >= 0 && t <= 6) ? t : kNoCurve; }

  HistogramTally Histogram;

  // The group comparison graph last drawn.
  GroupGraphKind GroupKind = GroupGraphKind::TwoGroups;
  // Counts the group-graph commands, so the view lays out again after each
  // one even when its size has not changed.
  int GroupGraphSerial = 0;
};

}  // namespace dalvora
