/*
 * Scans parts of the sheet without changing it, looking only at cells that hold data, so an empty
 * range passes the yes-or-no checks. Whole-column forms call the rectangle forms with rows 1 to
 * kLastRow. A start below 1 is raised to 1, but the end is used as given and must lie within the
 * sheet.
 */
#include "stats/ColumnChecks.h"

#include <cmath>

#include "model/Workbook.h"

namespace dalvora {

int RangeValueCount(const Workbook& wb, int c1, int r1, int c2, int r2) {
  int n = 0;
  for (int c = c1 < 1 ? 1 : c1; c <= c2; ++c)
    for (int r = r1 < 1 ? 1 : r1; r <= r2; ++r)
      if (wb.Columns[c].IsData(r)) ++n;
  return n;
}

bool RangeValuesFinite(const Workbook& wb, int c1, int r1, int c2, int r2) {
  for (int c = c1 < 1 ? 1 : c1; c <= c2; ++c)
    for (int r = r1 < 1 ? 1 : r1; r <= r2; ++r)
      if (wb.Columns[c].IsData(r) && !std::isfinite(wb.Columns[c].Value(r))) return false;
  return true;
}

bool ColumnValuesFinite(const Workbook& wb, int col) {
  return RangeValuesFinite(wb, col, 1, col, Workbook::kLastRow);
}

// The negated comparison also rejects NaN. A value of 1e100 squares to 1e200, which leaves ample
// room below the double limit of about 1.8e308 for summing.
bool RangeValuesInRange(const Workbook& wb, int c1, int r1, int c2, int r2) {
  for (int c = c1 < 1 ? 1 : c1; c <= c2; ++c)
    for (int r = r1 < 1 ? 1 : r1; r <= r2; ++r)
      if (wb.Columns[c].IsData(r) && !(std::fabs(wb.Columns[c].Value(r)) <= 1e100)) return false;
  return true;
}

bool ValuesInRange(std::span<const double> values) {
  for (double x : values)
    if (!(std::fabs(x) <= 1e100)) return false;
  return true;
}

bool ColumnValuesInRange(const Workbook& wb, int col) {
  return RangeValuesInRange(wb, col, 1, col, Workbook::kLastRow);
}

bool ColumnConstant(const Workbook& wb, int col) {
  const StatData& c = wb.Columns[col];
  bool seen = false;
  double first = 0.0;
  for (int r = 1; r <= Workbook::kLastRow; ++r) {
    if (!c.IsData(r)) continue;
    // The values 3, 3, 4 return false at the 4. A single value counts as constant, since nothing
    // is compared until one has been seen.
    if (seen && c.Value(r) != first) return false;
    first = c.Value(r);
    seen = true;
  }
  return true;
}

}  // namespace dalvora
