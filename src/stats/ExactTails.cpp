#include "stats/ExactTails.h"

#include <cmath>
#include <limits>

#include <boost/math/special_functions/beta.hpp>

namespace dalvora {
namespace {

// Errors come back as NaN rather than as exceptions; doubles stay doubles.
using Quiet = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
    boost::math::policies::pole_error<boost::math::policies::errno_on_error>,
    boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
    boost::math::policies::evaluation_error<boost::math::policies::errno_on_error>,
    boost::math::policies::promote_double<false>>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double StudentTTwoSidedExact(double df, double t) {
  if (!(df > 0) || std::isnan(t)) return kNaN;
  if (std::isinf(t)) return 0;
  // I_x(df/2, 1/2) at x = df / (df + t^2) is the two-sided tail itself.
  const double x = df / (df + t * t);
  return boost::math::ibeta(df / 2, 0.5, x, Quiet());
}

double FUpperTailExact(double df1, double df2, double f) {
  if (!(df1 > 0) || !(df2 > 0) || std::isnan(f)) return kNaN;
  if (f <= 0) return 1;
  if (std::isinf(f)) return 0;
  // I_x(df2/2, df1/2) at x = df2 / (df2 + df1 f); near x = 1 the complement
  // from 1 - x, formed without the subtraction, keeps its digits.
  const double x = df2 / (df2 + df1 * f);
  if (x <= 0.5) return boost::math::ibeta(df2 / 2, df1 / 2, x, Quiet());
  return boost::math::ibetac(df1 / 2, df2 / 2, df1 * f / (df2 + df1 * f), Quiet());
}

}  // namespace dalvora
