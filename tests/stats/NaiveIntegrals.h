// Deliberately plain integrals that the comparison tests check the code's
// Gauss-Legendre panels against.
#pragma once
#include <cmath>

namespace dalvora::test {

inline double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
inline double NormalDensity(double x) { return std::exp(-x * x / 2) / std::sqrt(2 * 3.14159265358979323846); }

// Composite Simpson's rule.
template <typename F>
inline double Simpson(double a, double b, int intervals, F f) {
  const double h = (b - a) / intervals;
  double sum = f(a) + f(b);
  for (int i = 1; i < intervals; ++i) sum += f(a + i * h) * (i % 2 ? 4 : 2);
  return sum * h / 3;
}

// P(Q > q) by a naive double integral over s itself and the normal z.
inline double NaiveRangeTail(double q, int k, double nu) {
  auto rangeCdf = [&](double w) {
    return k * Simpson(-9, 9, 720, [&](double z) {
             const double inside = Phi(z) - Phi(z - w);
             return NormalDensity(z) * std::pow(inside > 0 ? inside : 0, k - 1);
           });
  };
  if (std::isinf(nu)) return 1 - rangeCdf(q);
  const double logConst = nu / 2 * std::log(nu) - std::lgamma(nu / 2) - (nu / 2 - 1) * std::log(2.0);
  const double cdf = Simpson(0, 12, 3000, [&](double s) {
    if (s == 0) return 0.0;
    return std::exp(logConst + (nu - 1) * std::log(s) - nu * s * s / 2) * rangeCdf(q * s);
  });
  return 1 - cdf;
}

// P(|Z1| < c, |Z2| < c) for correlation rho, conditioning on Z1 rather than
// on the common term the code integrates over.
inline double BivariateInside(double c, double rho) {
  const double sigma = std::sqrt(1 - rho * rho);
  return Simpson(-c, c, 4000, [&](double z) {
    return NormalDensity(z) * (Phi((c - rho * z) / sigma) - Phi((-c - rho * z) / sigma));
  });
}

}  // namespace dalvora::test
