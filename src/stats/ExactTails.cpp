#include "stats/ExactTails.h"

#include <cmath>
#include <limits>

#include "stats/AccurateDistributions.h"

namespace dalvora {

double StudentTTwoSidedExact(double df, double t) {
  if (!(df > 0) || std::isnan(t)) return std::numeric_limits<double>::quiet_NaN();
  if (std::isinf(t)) return 0;
  // The lower tail at -|t| keeps its digits far out, where 1 - cdf would lose them.
  return 2 * StudentTCdf(df, -std::fabs(t));
}

double FUpperTailExact(double df1, double df2, double f) {
  if (!(df1 > 0) || !(df2 > 0) || std::isnan(f)) return std::numeric_limits<double>::quiet_NaN();
  if (f <= 0) return 1;
  return FUpperTailAccurate(df1, df2, f);
}

}  // namespace dalvora
