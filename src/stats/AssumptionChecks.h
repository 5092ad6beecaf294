// Checks of the t tests' and analyses' assumptions: normality by Shapiro and
// Wilk's W, equal variances by Levene's test about the group medians.
#pragma once
#include <span>
#include <string>
#include <vector>

namespace dalvora {

// Reasons, as the report lines print them inside 「計算できません（…）」.
inline constexpr const char* kShapiroFewerThanThree = "データが３個未満";
inline constexpr const char* kShapiroMoreThanLimit = "データが5000個を超える";
inline constexpr const char* kShapiroAllEqual = "値がすべて等しい";
inline constexpr const char* kLeveneTooFew = "群が２つ未満か、データが群の数以下";
inline constexpr const char* kLeveneNoSpread = "中央値からの偏差の変動が０";

struct ShapiroWilkResult {
  std::string Reason;  // UTF-8; empty when computed
  double W = 0, P = 1;
  bool Ok() const { return Reason.empty(); }
};
// Royston's 1995 algorithm, 3 <= n <= 5000.
ShapiroWilkResult ShapiroWilk(std::span<const double> values);
// Royston's coefficients a_1..a_n (antisymmetric, a_n the largest).
std::vector<double> ShapiroWilkCoefficients(int n);
// Royston's p of a given W at sample size n (3 <= n <= 5000).
double ShapiroWilkP(double w, int n);

struct LeveneResult {
  std::string Reason;
  double F = 0, P = 1;
  int Df1 = 0, Df2 = 0;
  bool Ok() const { return Reason.empty(); }
};
// One-way analysis of variance of |x - median of its group| (Brown and
// Forsythe's form); p from the F distribution by the regularized incomplete
// beta function of Boost.Math.
LeveneResult LeveneMedian(const std::vector<std::span<const double>>& groups);

}  // namespace dalvora
