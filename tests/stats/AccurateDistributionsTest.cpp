#include <gtest/gtest.h>

#include <cmath>

#include "stats/AccurateDistributions.h"

namespace dalvora {
namespace {

// A deliberately naive second computation of the noncentral t distribution:
// P(T <= t) = integral over the chi variable s of Phi(t s / sqrt(df) - delta)
// times the density of s = sqrt(chi^2_df), by Simpson's rule.
double NaiveNoncentralTCdf(double df, double delta, double t) {
  const auto density = [&](double s) {
    if (s <= 0) return 0.0;
    const double logf = (1 - df / 2) * std::log(2.0) - std::lgamma(df / 2) + (df - 1) * std::log(s) -
                        s * s / 2;
    return std::exp(logf);
  };
  const int steps = 20000;
  const double top = std::sqrt(df) + 12, h = top / steps;
  double sum = 0;
  for (int i = 0; i <= steps; ++i) {
    const double s = i * h;
    const double f = density(s) * 0.5 * std::erfc(-(t * s / std::sqrt(df) - delta) / std::sqrt(2.0));
    sum += f * (i == 0 || i == steps ? 1 : i % 2 ? 4 : 2);
  }
  return sum * h / 3;
}

// The noncentral F as the Poisson mixture of central F's with df1 + 2j:
// sum_j e^{-l/2} (l/2)^j / j! * P(F(df1 + 2j, df2) <= f df1 / (df1 + 2j)).
double NaiveNoncentralFCdf(double df1, double df2, double lambda, double f) {
  double sum = 0;
  for (int j = 0; j < 400; ++j) {
    const double weight = std::exp(-lambda / 2 + j * std::log(lambda / 2) - std::lgamma(j + 1.0));
    sum += weight * FCdf(df1 + 2 * j, df2, f * df1 / (df1 + 2 * j));
  }
  return sum;
}

TEST(AccurateDistributions, PublishedPercentagePoints) {
  // Standard tables (e.g. Abramowitz and Stegun 26.7, 26.9).
  EXPECT_NEAR(NormalQuantile(0.975), 1.959964, 1e-6);
  EXPECT_NEAR(StudentTQuantile(9, 0.975), 2.262157, 1e-6);
  EXPECT_NEAR(StudentTQuantile(3, 0.975), 3.182446, 1e-6);
  EXPECT_NEAR(FQuantile(9, 9, 0.975), 4.025994, 1e-5);
  EXPECT_NEAR(FQuantile(2, 27, 0.95), 3.354131, 1e-5);
  EXPECT_NEAR(FUpperTailAccurate(2, 27, 3.354131), 0.05, 1e-7);
  EXPECT_NEAR(StudentTCdf(17.78, 0), 0.5, 1e-15);
}

TEST(AccurateDistributions, NoncentralTAgainstIntegration) {
  struct Case { double df, delta, t; };
  for (Case c : {Case{18, 1.0, 1.86}, Case{5, -0.5, 0.3}, Case{9, 3.0, 4.2}, Case{30, 0.0, 2.0}}) {
    EXPECT_NEAR(NoncentralTCdf(c.df, c.delta, c.t), NaiveNoncentralTCdf(c.df, c.delta, c.t), 1e-7)
        << c.df << " " << c.delta << " " << c.t;
  }
  // With delta 0 it is Student's t.
  EXPECT_NEAR(NoncentralTCdf(9, 0, 2.262157), 0.975, 1e-7);
}

TEST(AccurateDistributions, NoncentralFAgainstPoissonMixture) {
  struct Case { double df1, df2, lambda, f; };
  for (Case c : {Case{2, 27, 5.0, 4.85}, Case{1, 10, 0.5, 1.0}, Case{4, 40, 20.0, 3.0}}) {
    EXPECT_NEAR(NoncentralFCdf(c.df1, c.df2, c.lambda, c.f),
                NaiveNoncentralFCdf(c.df1, c.df2, c.lambda, c.f), 1e-9);
  }
}

TEST(AccurateDistributions, InvertedNoncentralities) {
  // The bounds put the observed value at the 97.5 % and 2.5 % points.
  const double lo = NoncentralTDelta(18, 1.86, 0.975), hi = NoncentralTDelta(18, 1.86, 0.025);
  EXPECT_NEAR(NaiveNoncentralTCdf(18, lo, 1.86), 0.975, 1e-7);
  EXPECT_NEAR(NaiveNoncentralTCdf(18, hi, 1.86), 0.025, 1e-7);
  EXPECT_LT(lo, 1.86);
  EXPECT_GT(hi, 1.86);
  const double l = NoncentralFLambda(2, 27, 4.85, 0.975), u = NoncentralFLambda(2, 27, 4.85, 0.025);
  EXPECT_NEAR(NaiveNoncentralFCdf(2, 27, l, 4.85), 0.975, 1e-7);
  EXPECT_NEAR(NaiveNoncentralFCdf(2, 27, u, 4.85), 0.025, 1e-7);
  // Already below the target with no noncentrality: the bound is 0.
  EXPECT_EQ(NoncentralFLambda(2, 27, 0.5, 0.975), 0.0);
  EXPECT_GT(NoncentralFLambda(2, 27, 0.5, 0.025), 0.0);
}

TEST(AccurateDistributions, BadArgumentsGiveNaNNotExceptions) {
  EXPECT_TRUE(std::isnan(StudentTQuantile(0, 0.5)));
  EXPECT_TRUE(std::isnan(FQuantile(1, 1, 1.0)));
  EXPECT_TRUE(std::isnan(NormalQuantile(0)));
  EXPECT_TRUE(std::isnan(NoncentralFCdf(1, 1, -1, 1)));
  EXPECT_TRUE(std::isnan(NoncentralTDelta(5, NAN, 0.5)));
}

}  // namespace
}  // namespace dalvora
