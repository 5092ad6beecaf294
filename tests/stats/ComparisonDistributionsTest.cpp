// The distributions behind the adjusted comparisons: the studentized range at
// fractional df, Dunnett's many-to-one distribution and the exact t and F
// tails, each against values that do not come from the same code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "stats/ExactTails.h"
#include "stats/ManyToOneT.h"
#include "stats/StudentizedRange.h"
#include "NaiveIntegrals.h"

namespace dalvora {
namespace {

using test::BivariateInside;
using test::NaiveRangeTail;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kSqrtHalf = std::sqrt(0.5);

TEST(StudentizedRangeFractional, MatchesANaiveDoubleIntegralAtFractionalDf) {
  const struct {
    double Q;
    int K;
    double Nu;
  } cases[] = {
      {3.5, 3, 1.3}, {6.0, 6, 1.7}, {5.0, 5, 1.0}, {4.0, 4, 7.6}, {4.5, 10, 12.4}, {3.2, 3, 25.3}, {3.0, 4, kInf},
      {5.5, 30, 18.3},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(StudentizedRangeUpperTailFractional(c.Q, c.K, c.Nu), NaiveRangeTail(c.Q, c.K, c.Nu), 1e-7)
        << "q " << c.Q << " k " << c.K << " nu " << c.Nu;
  // Two points by 20-digit adaptive quadrature of the same double integral.
  EXPECT_NEAR(StudentizedRangeUpperTailFractional(3.5, 3, 1.3), 0.306454811209922, 1e-9);
  EXPECT_NEAR(StudentizedRangeUpperTailFractional(5.0, 5, 1.0), 0.353116220417329, 1e-9);
}

TEST(StudentizedRangeFractional, TwoMeansAreTheTwoSidedTAtAnyDf) {
  // Q(2, nu) = sqrt 2 |T_nu|; with one df the t tail is 1 - (2 / pi) atan |t|.
  for (double nu : {1.0, 1.25, 1.5, 1.99, 3.7, 41.5, 598.0})
    for (double q : {0.4, 2.0, 4.0, 9.0, 30.0})
      EXPECT_NEAR(StudentizedRangeUpperTailFractional(q, 2, nu), StudentTTwoSidedExact(nu, q / std::sqrt(2.0)),
                  1e-10)
          << "nu " << nu << " q " << q;
  EXPECT_NEAR(StudentizedRangeUpperTailFractional(3, 2, 1),
              1 - 2 / 3.14159265358979323846 * std::atan(3 / std::sqrt(2.0)), 1e-10);
}

TEST(StudentizedRangeFractional, WholeDfAgreesWithTheTablesDistributionAndHugeDfWithInfinity) {
  for (int k : {3, 7, 12})
    for (int df : {1, 4, 10, 30})
      for (double q : {2.0, 4.0, 7.0})
        EXPECT_NEAR(StudentizedRangeUpperTailFractional(q, k, df), StudentizedRangeUpperTail(q, k, df), 2e-7)
            << "k " << k << " df " << df << " q " << q;
  for (int k : {2, 10, 30})
    EXPECT_NEAR(StudentizedRangeUpperTailFractional(4.5, k, 5e8), StudentizedRangeUpperTailFractional(4.5, k, kInf),
                1e-7);
  EXPECT_EQ(StudentizedRangeUpperTailFractional(0, 4, 3.5), 1);
  EXPECT_EQ(StudentizedRangeUpperTailFractional(60, 30, 310.7), 0);
  EXPECT_EQ(StudentizedRangeUpperTailFractional(3, 1, 3.5), -999);
}

// Dunnett's two-sided upper points for p treatments and one control of equal
// sizes (correlation 1/2), from his 1964 tables (Biometrics 20, 482-491), two
// decimals: the 5 % table at df 5, 10, 20 and 60 for 2 to 9 treatments, and
// the 1 % table at the same df except three entries of the df 5 and df 60
// rows (7 and 8 treatments at df 5, 9 at df 60), left out because the
// published figures could not be checked here.
TEST(ManyToOneT, ReproducesDunnettsTwoSidedTables) {
  const double dfs[4] = {5, 10, 20, 60};
  const double at5[4][8] = {{3.03, 3.29, 3.48, 3.62, 3.73, 3.82, 3.90, 3.97},
                            {2.57, 2.76, 2.89, 2.99, 3.07, 3.14, 3.19, 3.24},
                            {2.38, 2.54, 2.65, 2.73, 2.80, 2.86, 2.90, 2.95},
                            {2.27, 2.41, 2.51, 2.58, 2.64, 2.69, 2.73, 2.77}};
  const double at1[4][8] = {{4.63, 4.98, 5.22, 5.41, 5.56, 0, 0, 5.89},
                            {3.53, 3.74, 3.88, 3.99, 4.08, 4.16, 4.22, 4.28},
                            {3.13, 3.29, 3.40, 3.48, 3.55, 3.60, 3.65, 3.69},
                            {2.90, 3.03, 3.12, 3.19, 3.25, 3.29, 3.33, 0}};
  for (int r = 0; r < 4; ++r)
    for (int p = 2; p <= 9; ++p) {
      const std::vector<double> lambdas(p, kSqrtHalf);
      EXPECT_NEAR(ManyToOneTwoSidedPoint(0.05, lambdas, dfs[r]), at5[r][p - 2], 0.006)
          << "5 % df " << dfs[r] << " treatments " << p;
      if (at1[r][p - 2] > 0) {
        EXPECT_NEAR(ManyToOneTwoSidedPoint(0.01, lambdas, dfs[r]), at1[r][p - 2], 0.006)
            << "1 % df " << dfs[r] << " treatments " << p;
      }
    }
}

TEST(ManyToOneT, OneTreatmentIsTheTwoSidedTWhateverItsLambda) {
  for (double lambda : {0.1, kSqrtHalf, 0.99})
    for (double df : {1.0, 2.0, 5.0, 20.0, 333.0})
      for (double c : {0.3, 1.5, 2.5, 4.0, 12.0})
        EXPECT_NEAR(1 - ManyToOneInside(c, {lambda}, df), StudentTTwoSidedExact(df, c), 1e-8)
            << "lambda " << lambda << " df " << df << " c " << c;
  EXPECT_NEAR(1 - ManyToOneInside(1.96, {0.5}, 0), std::erfc(1.96 / std::sqrt(2.0)), 1e-9);
}

TEST(ManyToOneT, TwoTreatmentsWithoutScaleAreTheBivariateNormal) {
  const struct {
    double L1, L2;
  } cases[] = {{kSqrtHalf, kSqrtHalf}, {0.3, 0.95}, {std::sqrt(5.0 / 11), std::sqrt(2.0 / 8)}, {0.995, 0.99}};
  for (const auto& l : cases)
    for (double c : {0.5, 1.96, 2.6, 3.5})
      EXPECT_NEAR(ManyToOneInside(c, {l.L1, l.L2}, kInf), BivariateInside(c, l.L1 * l.L2), 1e-9)
          << l.L1 << " " << l.L2 << " c " << c;
}

TEST(ManyToOneT, ManyTreatmentsLieBetweenTheBoundsAndTheirOrderDoesNotMatter) {
  const std::vector<double> lambdas = {0.3, 0.8, 0.5, 0.95, 0.6};
  const std::vector<double> reordered = {0.95, 0.5, 0.6, 0.3, 0.8};
  for (double df : {3.0, 20.0, kInf})
    for (double c : {1.0, 2.5, 4.0}) {
      const double inside = ManyToOneInside(c, lambdas, df);
      EXPECT_NEAR(inside, ManyToOneInside(c, reordered, df), 1e-12);
      // Sidak's product bound below, the single treatment above.
      const double one = 1 - StudentTTwoSidedExact(std::isinf(df) ? 1e12 : df, c);
      EXPECT_GE(inside + 1e-9, std::pow(one, 5.0)) << "df " << df << " c " << c;
      EXPECT_LE(inside, one + 1e-9) << "df " << df << " c " << c;
    }
  EXPECT_EQ(ManyToOneInside(0, lambdas, 10), 0);
  EXPECT_EQ(ManyToOneTwoSidedPoint(0, lambdas, 10), -999);
  EXPECT_EQ(ManyToOneTwoSidedPoint(1, lambdas, 10), -999);
}

TEST(ExactTails, TAndFAgainstTheirClosedForms) {
  // df 1: 1 - (2 / pi) atan t; df 2: 1 - t / sqrt(2 + t^2).
  for (double t : {0.0, 0.7, 2.0, 9.0}) {
    EXPECT_NEAR(StudentTTwoSidedExact(1, t), 1 - 2 / 3.14159265358979323846 * std::atan(t), 1e-14);
    EXPECT_NEAR(StudentTTwoSidedExact(2, -t), 1 - t / std::sqrt(2 + t * t), 1e-14);
  }
  // F with 2 numerator df: P(F > f) = (1 + 2 f / df2)^(-df2 / 2), at any df2;
  // with 1 numerator df it is the two-sided t of sqrt f.
  for (double df2 : {1.0, 2.88, 7.5, 150.25})
    for (double f : {0.2, 1.0, 4.0, 26.0, 1e4}) {
      EXPECT_NEAR(FUpperTailExact(2, df2, f), std::pow(1 + 2 * f / df2, -df2 / 2),
                  1e-13 * std::pow(1 + 2 * f / df2, -df2 / 2) + 1e-300)
          << df2 << " " << f;
      EXPECT_NEAR(FUpperTailExact(1, df2, f), StudentTTwoSidedExact(df2, std::sqrt(f)), 1e-13);
    }
  EXPECT_EQ(FUpperTailExact(3, 4.5, 0), 1);
  EXPECT_TRUE(std::isnan(FUpperTailExact(0, 4.5, 1)));
  EXPECT_TRUE(std::isnan(StudentTTwoSidedExact(-1, 1)));
}

}  // namespace
}  // namespace dalvora
