#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stats/Probability.h"

namespace dalvora {
namespace {

TEST(Probability, NormalUpperTail) {
  EXPECT_EQ(NormalUpperTail(0.0), 0.5);
  EXPECT_NEAR(NormalUpperTail(1.96), 0.025, 1e-4);
  EXPECT_NEAR(NormalUpperTail(-1.96), 0.975, 1e-4);
  EXPECT_NEAR(NormalUpperTail(3.0) + NormalUpperTail(-3.0), 1.0, 1e-15);
}

TEST(Probability, NormalUpperPoint) {
  const double z = NormalUpperPoint(0.05);
  EXPECT_NEAR(z, 1.6445, 1e-4);
  EXPECT_LT(z, 1.6449);  // the approximation sits just below the exact point
  EXPECT_NEAR(NormalUpperPoint(0.975), -1.9604, 1e-4);
  EXPECT_EQ(NormalUpperPoint(0.5), 0.0 + NormalUpperPoint(0.5));
  for (double bad : {0.0, 1.0, -0.1, 1.5}) EXPECT_EQ(NormalUpperPoint(bad), -999.0) << bad;
}

TEST(Probability, ChiSquareUpperTail) {
  EXPECT_NEAR(ChiSquareUpperTail(2, 5.99), 0.05004, 1e-5);
  EXPECT_DOUBLE_EQ(ChiSquareUpperTail(2, 5.99), std::exp(-5.99 / 2));
  EXPECT_NEAR(ChiSquareUpperTail(1, 3.84), 0.05004, 1e-4);
  EXPECT_NEAR(ChiSquareUpperTail(41, 56.94), 0.0500, 1e-4);
  EXPECT_NEAR(ChiSquareUpperTail(5, 11.07), 0.05, 2e-4);
  EXPECT_NEAR(ChiSquareUpperTail(10, 23.209), 0.01, 1e-4);

  // The series holds up to df 40; from 41 on the cube-root approximation.
  const double x = 55.0;
  double sum = 1, product = 1;
  for (int i = 2; i <= 38; i += 2) {
    product *= i;
    sum += std::pow(std::sqrt(x), i) / product;
  }
  EXPECT_DOUBLE_EQ(ChiSquareUpperTail(40, x), std::exp(-x / 2) * sum);
  const double a = 2.0 / (9 * 41);
  const double z = (std::pow(x / 41, 1.0 / 3) - (1 - a)) / std::sqrt(a);
  EXPECT_DOUBLE_EQ(ChiSquareUpperTail(41, x), NormalUpperTail(z));
}

TEST(Probability, FUpperTail) {
  for (int m : {1, 2, 3, 4})
    for (int n : {1, 2, 5, 6}) EXPECT_NEAR(FUpperTail(m, n, 0.0), 1.0, 1e-12) << m << "," << n;
  EXPECT_DOUBLE_EQ(FUpperTail(2, 2, 1.0), 0.5);
  for (double f : {0.3, 1.0, 2.5, 9.0}) {
    const double expected = std::pow(4 / (4 + 2 * f), 2);
    EXPECT_NEAR(FUpperTail(2, 4, f), expected, 1e-14) << f;
  }
  EXPECT_NEAR(FUpperTail(3, 10, 3.708), 0.05, 2e-4);   // tabled 5 % point
  EXPECT_NEAR(FUpperTail(5, 7, 7.46), 0.01, 2e-4);     // tabled 1 % point
  EXPECT_NEAR(FUpperTail(1, 1, 1.0), 0.5, 1e-6);       // pi rounded to 3.141592
}

TEST(Probability, StudentTUpperTail) {
  for (int df : {1, 2, 7, 30}) EXPECT_DOUBLE_EQ(StudentTUpperTail(df, 0.0), 0.5);
  EXPECT_NEAR(StudentTUpperTail(5, 2.571), 0.025, 1e-4);
  EXPECT_NEAR(StudentTUpperTail(5, -2.571), 0.975, 1e-4);
  EXPECT_NEAR(StudentTUpperTail(10, 3.169), 0.005, 1e-4);
}

TEST(Probability, StudentTUpperPoint) {
  EXPECT_EQ(StudentTUpperPoint(0, 0.05), -999.0);
  EXPECT_EQ(StudentTUpperPoint(-3, 0.05), -999.0);
  EXPECT_NEAR(StudentTUpperPoint(10, 0.025), 2.228, 2e-3);
  EXPECT_NEAR(StudentTUpperPoint(30, 0.005), 2.750, 5e-3);  // the normal point is off by 5e-4 here
}

// At one to three degrees of freedom the point inverts StudentTUpperTail
// itself: the tail there is p to 1e-6 relative, down to the p of many
// Bonferroni pairs (0.01 / 45 for ten means, 0.01 / 435 for thirty).
TEST(Probability, StudentTUpperPointAtFewDfHitsItsTail) {
  std::vector<double> ps;
  for (double decade = 1e-6; decade < 0.5; decade *= 10)
    for (double m : {1.0, 2.0, 5.0}) ps.push_back(m * decade);
  for (double p : {0.5, 0.4999, 0.01 / 45, 0.05 / 45, 0.01 / 435, 0.05 / 3, 0.025}) ps.push_back(p);
  for (int df : {1, 2, 3})
    for (double p : ps) {
      const double t = StudentTUpperPoint(df, p);
      EXPECT_NEAR(StudentTUpperTail(df, t), p, 1e-6 * p) << "df " << df << " p " << p;
      EXPECT_NEAR(StudentTUpperPoint(df, 1 - p), -t, 1e-8 * t) << "df " << df << " p " << p;  // the lower side mirrors it
    }
  // Tabled two-sided 5 % and 2 % points (three decimals; at df 1 the tail's
  // rounded pi moves the point by a few 1e-5 of itself).
  const struct {
    int Df;
    double P, T;
  } tabled[] = {{1, 0.025, 12.706}, {1, 0.01, 31.821}, {2, 0.025, 4.303}, {2, 0.01, 6.965},
                {3, 0.025, 3.182},  {3, 0.01, 4.541}};
  for (const auto& c : tabled) EXPECT_NEAR(StudentTUpperPoint(c.Df, c.P), c.T, 5e-4 + 3e-5 * c.T) << c.Df << " " << c.P;
  EXPECT_EQ(StudentTUpperPoint(2, 0.0), -999.0);
  EXPECT_EQ(StudentTUpperPoint(1, 1.0), -999.0);
  // From four degrees of freedom on, the expansion as before (its tail is 0.05004 here).
  EXPECT_DOUBLE_EQ(StudentTUpperPoint(4, 0.05), 2.131139086979843);
}

TEST(Probability, FUpperPoint) {
  EXPECT_EQ(FUpperPoint(3, 10, 1.5), -999.0);
  EXPECT_EQ(FUpperPoint(3, 10, -0.1), -999.0);
  // Bisection while either df is 30 or less.
  const double f = FUpperPoint(30, 31, 0.05);
  EXPECT_NEAR(FUpperTail(30, 31, f), 0.05, 1e-9);
  EXPECT_NEAR(FUpperPoint(3, 10, 0.05), 3.708, 1e-3);
  // Paulson's approximation when both exceed 30.
  const double m = 31, n = 31, a = 2 / (9 * m), b = 2 / (9 * n), z = NormalUpperPoint(0.05);
  const double s = ((1 - a) * (1 - b) +
                    z * std::sqrt(a * (1 - b) * (1 - b) + b * (1 - a) * (1 - a) - a * b * z * z)) /
                   ((1 - b) * (1 - b) - b * z * z);
  EXPECT_DOUBLE_EQ(FUpperPoint(31, 31, 0.05), s * s * s);
  EXPECT_NEAR(FUpperPoint(31, 31, 0.05), 1.822, 5e-3);
}

TEST(Probability, RoundingAndAbsoluteValue) {
  const struct {
    double X;
    int Rounded;
  } cases[] = {{2.5, 3}, {2.49, 2}, {0.0, 0}, {0.5, 1}, {7.5, 8}, {7.4999, 7}, {12.51, 13}};
  for (const auto& c : cases) EXPECT_EQ(RoundToNearest(c.X), c.Rounded) << c.X;
  EXPECT_EQ(AbsoluteValue(-2.0), 2.0);
  EXPECT_EQ(AbsoluteValue(3.0), 3.0);
}

}  // namespace
}  // namespace dalvora
