#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "stats/AssumptionChecks.h"

namespace dalvora {
namespace {

TEST(AssumptionChecks, ShapiroWilkCoefficientsMatchTheOriginalTable) {
  // Shapiro and Wilk (1965), table 5: a_n, a_{n-1}, ... for n = 5, 10, 20.
  // Royston's approximations agree to about 0.001.
  const std::vector<std::pair<int, std::vector<double>>> table = {
      {5, {0.6646, 0.2413}},
      {10, {0.5739, 0.3291, 0.2141, 0.1224, 0.0399}},
      {20, {0.4734, 0.3211, 0.2565, 0.2085, 0.1686, 0.1334, 0.1013, 0.0711, 0.0422, 0.0140}},
  };
  for (const auto& [n, published] : table) {
    const std::vector<double> a = ShapiroWilkCoefficients(n);
    for (size_t i = 0; i < published.size(); ++i) {
      EXPECT_NEAR(a[n - 1 - i], published[i], 1.2e-3) << n << " " << i;
      EXPECT_DOUBLE_EQ(a[i], -a[n - 1 - i]);
    }
  }
}

TEST(AssumptionChecks, ShapiroWilkOfTheOriginalExample) {
  // Shapiro and Wilk (1965): weights of 11 men, W = 0.79, p below .01;
  // Royston's algorithm gives W = 0.78881, p = 0.006704.
  const std::vector<double> weights = {148, 154, 158, 160, 161, 162, 166, 170, 182, 195, 236};
  const ShapiroWilkResult r = ShapiroWilk(weights);
  ASSERT_TRUE(r.Ok());
  EXPECT_NEAR(r.W, 0.79, 0.005);
  EXPECT_NEAR(r.W, 0.78881, 1e-5);
  EXPECT_NEAR(r.P, 0.006704, 1e-6);
  // Order, location and scale do not matter.
  std::vector<double> moved;
  for (auto it = weights.rbegin(); it != weights.rend(); ++it) moved.push_back(3 - *it / 10);
  EXPECT_NEAR(ShapiroWilk(moved).W, r.W, 1e-12);
}

TEST(AssumptionChecks, ShapiroWilkPAtThePublishedPercentagePoints) {
  // Shapiro and Wilk (1965), table 6: the 1 % and 5 % points of W.
  struct Case { int n; double w, level; };
  for (Case c : {Case{10, 0.781, 0.01}, Case{10, 0.842, 0.05}, Case{20, 0.868, 0.01},
                 Case{20, 0.905, 0.05}})
    EXPECT_NEAR(ShapiroWilkP(c.w, c.n), c.level, c.level * 0.2) << c.n << " " << c.w;
  // n = 3 is exact: (6/pi)(asin sqrt W - asin sqrt 3/4), 0 at W = 3/4, 1 at W = 1.
  EXPECT_NEAR(ShapiroWilkP(0.75, 3), 0.0, 1e-12);
  EXPECT_NEAR(ShapiroWilkP(1.0, 3), 1.0, 1e-12);
  // Each formula's side of n = 11 / 12 stays monotone in W.
  for (int n : {4, 11, 12}) EXPECT_LT(ShapiroWilkP(0.80, n), ShapiroWilkP(0.95, n)) << n;
  EXPECT_LT(ShapiroWilkP(0.998, 5000), ShapiroWilkP(0.9995, 5000));
}

TEST(AssumptionChecks, ShapiroWilkOfThreeValuesByHand) {
  // 1 2 4: a = (-sqrt .5, 0, sqrt .5), b = 3 sqrt .5, SS = 42/9: W = 27/28;
  // p = (6/pi)(asin sqrt(27/28) - pi/3) = 0.636887.
  const std::vector<double> x = {1, 2, 4};
  const ShapiroWilkResult r = ShapiroWilk(x);
  EXPECT_NEAR(r.W, 27.0 / 28, 1e-12);
  EXPECT_NEAR(r.P, 6 / std::numbers::pi * (std::asin(std::sqrt(27.0 / 28)) - std::numbers::pi / 3),
              1e-12);
  EXPECT_NEAR(r.P, 0.636887, 1e-6);
}

TEST(AssumptionChecks, ShapiroWilkSaysWhenItCannot) {
  struct Case { std::vector<double> x; const char* reason; };
  for (const Case& c : {Case{{1, 2}, kShapiroFewerThanThree}, Case{{}, kShapiroFewerThanThree},
                        Case{{4, 4, 4, 4}, kShapiroAllEqual},
                        Case{std::vector<double>(5001, 1.0), kShapiroMoreThanLimit}})
    EXPECT_EQ(ShapiroWilk(c.x).Reason, c.reason) << c.x.size();
  std::vector<double> many(5000);
  for (int i = 0; i < 5000; ++i) many[i] = std::sin(i * 1.7) + i * 1e-4;
  EXPECT_TRUE(ShapiroWilk(many).Ok());
}

TEST(AssumptionChecks, LeveneAboutTheMediansByHand) {
  // Groups 1 2 4 (median 2) and 2 5 8 11 (median 6.5): |x - median| are 1 0 2
  // (mean 1) and 4.5 1.5 1.5 4.5 (mean 3), grand mean 15/7. Between
  // 3 (1 - 15/7)^2 + 4 (3 - 15/7)^2 = 48/7, within 2 + 9 = 11:
  // F = (48/7) / (11/5) = 3.116883 on 1 and 5 df.
  const std::vector<double> a = {1, 2, 4}, b = {2, 5, 8, 11};
  const LeveneResult r = LeveneMedian({a, b});
  ASSERT_TRUE(r.Ok());
  EXPECT_NEAR(r.F, 48.0 / 7 / 2.2, 1e-12);
  EXPECT_EQ(r.Df1, 1);
  EXPECT_EQ(r.Df2, 5);
  // F(1, 5) = t(5)^2, and t with 5 df has a closed form: with th = atan(t/sqrt 5),
  // P(|T| < t) = (2/pi)(th + sin th cos th (1 + 2/3 cos^2 th)).
  const double th = std::atan(std::sqrt(r.F / 5)), c2 = std::cos(th) * std::cos(th);
  const double p = 1 - 2 / std::numbers::pi * (th + std::sin(th) * std::cos(th) * (1 + 2.0 / 3 * c2));
  EXPECT_NEAR(r.P, p, 1e-10);
  EXPECT_NEAR(r.P, 0.137749, 1e-6);
}

TEST(AssumptionChecks, LeveneSaysWhenItCannot) {
  const std::vector<double> one = {1}, two = {2, 3}, same = {5, 5, 5}, other = {7, 7};
  EXPECT_EQ(LeveneMedian({two}).Reason, kLeveneTooFew);
  EXPECT_EQ(LeveneMedian({one, {}}).Reason, kLeveneTooFew);
  EXPECT_EQ(LeveneMedian({one, std::vector<double>{4}}).Reason, kLeveneTooFew);
  EXPECT_EQ(LeveneMedian({same, other}).Reason, kLeveneNoSpread);
  // Three groups, the odd-sized one with its middle value as median.
  const std::vector<double> g1 = {1, 3, 9}, g2 = {2, 4, 6, 8}, g3 = {5, 5, 6};
  const LeveneResult r = LeveneMedian({g1, g2, g3});
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Df1, 2);
  EXPECT_EQ(r.Df2, 7);
}

}  // namespace
}  // namespace dalvora
