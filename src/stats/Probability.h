// Upper tails and upper percentage points of the normal, chi-square, t and F
// distributions, by the fixed approximations every report's p value rests on.
#pragma once

namespace dalvora {

// The approximations' own value of pi; a more precise one changes the p values.
inline constexpr double kApproxPi = 3.141592;
inline constexpr double kOutOfRange = -999.0;

double NormalUpperTail(double z);
double NormalUpperPoint(double p);
double ChiSquareUpperTail(int df, double x);
double StudentTUpperTail(int df, double t);
double FUpperTail(int df1, int df2, double f);
double StudentTUpperPoint(int df, double p);
double FUpperPoint(int df1, int df2, double p);
double AbsoluteValue(double x);
int RoundToNearest(double x);

}  // namespace dalvora
