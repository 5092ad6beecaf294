// Least-squares quantities of the X and Y columns, shared with the scatter plot.
#pragma once
#include "stats/AnalysisInput.h"

namespace dalvora {

class Workbook;

// Slope a and intercept b of y = a x + b, and the correlation r, over the
// rows of the X and Y columns (callers check XYPaired first).
double RegressionSlope(const Workbook& wb);
double RegressionIntercept(const Workbook& wb);
double CorrelationR(const Workbook& wb);
// The same over the pairs as GatherPairs gathers them (callers check
// Paired first), summed as the sheet's column sums run.
double RegressionSlope(const PairedColumns& xy);
double RegressionIntercept(const PairedColumns& xy);
double CorrelationR(const PairedColumns& xy);

// Two-sided p of the t test of r with n - 2 degrees of freedom (n >= 3).
// A perfect correlation, |r| = 1, leaves t unbounded: its p is 0.
double CorrelationP(double r, int n);

}  // namespace dalvora
