// Tukey's critical values hold their level: at each critical value the true
// upper tail of the studentized range is the 5 % or 1 % it stands for. The
// tail is computed here by a second integration written apart from the
// program's: trapezoid rules on even grids (which converge geometrically for
// these smooth integrands that die out at both ends), the range anchored at
// its smallest value, and the chi density left unnormalised and divided out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "stats/StudentizedRange.h"

namespace dalvora {
namespace {

double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// P(R < w) for the range R of k standard normal values:
// k * integral of phi(z) (Phi(z + w) - Phi(z))^(k - 1) dz.
double RangeCdfByTrapezoid(double w, int k) {
  constexpr double h = 0.2;
  double sum = 0;
  for (int i = -45; i <= 45; ++i) {
    const double z = i * h;
    sum += std::exp(-z * z / 2) * std::pow(Phi(z + w) - Phi(z), k - 1);
  }
  return k * sum * h / std::sqrt(2 * 3.14159265358979323846);
}

// P(Q > q) with df degrees of freedom: the mean of P(R >= q s) over the
// distribution of s, s^2 a chi-square over df, on the grid s = e^u. The
// density of u is proportional to exp(df (u - e^(2u) / 2)), peaked at u = 0
// with a spread of 1 / sqrt(2 df).
double TailByTrapezoid(double q, int k, int df) {
  const double nu = df, h = std::min(0.1, 0.25 / std::sqrt(2 * nu));
  double mass = 0, tail = 0;
  for (int dir : {-1, 1})
    for (int i = dir == -1 ? 0 : 1;; ++i) {
      const double u = dir * i * h;
      const double density = std::exp(nu * (u - std::exp(2 * u) / 2 + 0.5));  // 1 at the peak
      if (density < 1e-15) break;
      const double w = q * std::exp(u);
      // Far left the range's distribution function is below k (w / sqrt(2 pi))^(k - 1):
      // past where that times the density is negligible, P(R >= w) is 1.
      const double bound = k * std::pow(w / 2.5, k - 1);
      mass += density;
      tail += density * (density * bound < 1e-16 ? 1 : 1 - RangeCdfByTrapezoid(w, k));
    }
  return tail / mass;
}

// Both tables' columns and finite rows.
bool InTables(int k, int df) {
  const int ks[] = {2, 3, 4, 5, 6, 8, 10};
  const int dfs[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 24, 30, 40, 60, 120};
  return std::find(std::begin(ks), std::end(ks), k) != std::end(ks) &&
         std::find(std::begin(dfs), std::end(dfs), df) != std::end(dfs);
}

class TukeyLevel : public testing::TestWithParam<int> {};

// Every df from 1 to 200 and a few large ones, at both levels, one k a case.
TEST_P(TukeyLevel, CriticalValueHasItsLevel) {
  const int k = GetParam();
  std::vector<int> dfs;
  for (int df = 1; df <= 200; ++df) dfs.push_back(df);
  for (int df : {201, 300, 1000, 10000, 1000000, 2147483647}) dfs.push_back(df);
  for (double alpha : {0.05, 0.01})
    for (int df : dfs) {
      const double q = TukeyCriticalValue(alpha, k, df);
      if (InTables(k, df)) {
        EXPECT_EQ(q, StudentizedRangeTable(alpha, k, df)) << "k " << k << " df " << df;
      }
      EXPECT_NEAR(TailByTrapezoid(q, k, df), alpha, 1e-4) << "alpha " << alpha << " k " << k << " df " << df;
    }
}

INSTANTIATE_TEST_SUITE_P(TwoToTenMeans, TukeyLevel, testing::Range(2, 11));

// The check itself: the closed forms of two means (sqrt 2 times the
// two-sided t: df 1 a Cauchy, df 2 P(|T| > t) = 1 - t / sqrt(2 + t^2), df
// infinity erfc(q / 2)) and a published point of ten means.
TEST(TukeyLevel, IndependentTailMatchesClosedForms) {
  for (double t : {1.0, 4.0, 12.7}) {
    const double q = std::sqrt(2.0) * t;
    EXPECT_NEAR(TailByTrapezoid(q, 2, 1), 1 - 2 * std::atan(t) / 3.14159265358979323846, 1e-8) << t;
    EXPECT_NEAR(TailByTrapezoid(q, 2, 2), 1 - t / std::sqrt(2 + t * t), 1e-8) << t;
    EXPECT_NEAR(TailByTrapezoid(q, 2, 1000000), std::erfc(q / 2), 1e-5) << t;
  }
  EXPECT_NEAR(TailByTrapezoid(5.5984, 10, 10), 0.05, 2e-6);  // the 5 % table, k 10, df 10
}

}  // namespace
}  // namespace dalvora
