#include "stats/Regression.h"

#include <cmath>

#include "model/Workbook.h"
#include "stats/Analyses.h"

namespace dalvora {

double RegressionSlope(const Workbook& wb) {
  const double n = wb.ColumnCount(wb.XCol);
  const double sx = wb.ColumnSum(wb.XCol), sy = wb.ColumnSum(wb.YCol);
  const double sxx = wb.ColumnPowerSum(wb.XCol, 2), sxy = wb.SumXY();
  return (sxy - sx * sy / n) / (sxx - sx * sx / n);
}

double RegressionIntercept(const Workbook& wb) {
  return wb.ColumnMean(wb.YCol) - RegressionSlope(wb) * wb.ColumnMean(wb.XCol);
}

double CorrelationR(const Workbook& wb) {
  const double n = wb.ColumnCount(wb.XCol);
  const double sx = wb.ColumnSum(wb.XCol), sy = wb.ColumnSum(wb.YCol);
  const double sxx = wb.ColumnPowerSum(wb.XCol, 2), syy = wb.ColumnPowerSum(wb.YCol, 2);
  const double sxy = wb.SumXY();
  return (sxy - sx * sy / n) / std::sqrt((sxx - sx * sx / n) * (syy - sy * sy / n));
}

// Not built yet.
Outcome RegressionLine(Workbook&, Host&) { return Outcome::Unavailable; }
Outcome RegressionCurve(Workbook&, Host&) { return Outcome::Unavailable; }
Outcome SpearmanCorrelation(Workbook&, Host&) { return Outcome::Unavailable; }
Outcome KendallCorrelation(Workbook&, Host&) { return Outcome::Unavailable; }

}  // namespace dalvora
