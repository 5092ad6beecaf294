#include "stats/Probability.h"

#include <cmath>

namespace dalvora {

double AbsoluteValue(double x) { return x > 0 ? x : -x; }

// Abramowitz and Stegun 26.2.19.
double NormalUpperTail(double z) {
  const double y = z > 0 ? z : -z;
  const double d1 = 0.049867347, d2 = 0.0211410061, d3 = 0.0032776263, d4 = 0.0000380036,
               d5 = 0.0000488906, d6 = 0.000005383;
  double p = 1 + y * (d1 + y * (d2 + y * (d3 + y * (d4 + y * (d5 + y * d6)))));
  double q = std::pow(p, -16.0) / 2;
  return z > 0 ? q : 1 - q;
}

// Abramowitz and Stegun 26.2.22.
double NormalUpperPoint(double p) {
  if (!(p > 0) || p >= 1) return kOutOfRange;
  double q = p <= 0.5 ? p : 1 - p;
  double s = std::sqrt(std::log(1 / (q * q)));
  double x = s - (2.30753 + 0.27061 * s) / (1 + 0.99229 * s + 0.04481 * s * s);
  return p <= 0.5 ? x : -x;
}

double ChiSquareUpperTail(int df, double x) {
  if (df > 40) {
    // Wilson and Hilferty's cube-root approximation.
    double a = 2.0 / (9.0 * df);
    double z = (std::pow(x / df, 1.0 / 3.0) - (1 - a)) / std::sqrt(a);
    return NormalUpperTail(z);
  }
  const double root = std::sqrt(x);
  if (df % 2 == 0) {
    double sum = 1, product = 1;
    for (int i = 2; i <= df - 2; i += 2) {
      product *= i;
      sum += std::pow(root, i) / product;
    }
    return std::exp(-x / 2) * sum;
  }
  double sum = 0, product = 1;
  for (int j = 1; j <= df - 2; j += 2) {
    product *= j;
    sum += std::pow(root, j) / product;
  }
  return 2 * NormalUpperTail(root) + std::sqrt(2 / kApproxPi) * std::exp(-x / 2) * sum;
}

// A finite series in w = n / (n + m f), two degrees of freedom a step, from a
// start chosen by the parities of m and n; equals I_w(n/2, m/2).
double FUpperTail(int m, int n, double f) {
  const double w = n / (n + m * f);
  double p, g;
  const bool nOdd = n % 2 != 0, mOdd = m % 2 != 0;
  if (nOdd && mOdd) {
    p = 1 - (2 / kApproxPi) * std::atan(std::sqrt(1 / w - 1));
    g = std::sqrt(w * (1 - w)) / kApproxPi;
  } else if (nOdd) {
    p = std::sqrt(w);
    g = std::sqrt(w) * (1 - w) / 2;
  } else if (mOdd) {
    p = 1 - std::sqrt(1 - w);
    g = w * std::sqrt(1 - w) / 2;
  } else {
    p = w;
    g = w * (1 - w);
  }
  const int i0 = nOdd ? 1 : 2, j0 = mOdd ? 1 : 2;
  for (int k = i0; k < n; k += 2) {
    p -= 2 * g / k;
    g = g * (j0 + k) * w / k;
  }
  for (int j = j0; j < m; j += 2) {
    p += 2 * g / j;
    g = g * (j + n) * (1 - w) / j;
  }
  return p;
}

double StudentTUpperTail(int df, double t) {
  double h = FUpperTail(1, df, t * t);
  return t > 0 ? h / 2 : 1 - h / 2;
}

namespace {

// The t with StudentTUpperTail(df, t) = p, by bisection to the last bit of t.
double StudentTUpperPointByBisection(int df, double p) {
  if (!(p > 0) || p >= 1) return kOutOfRange;
  if (p == 0.5) return 0;
  if (p > 0.5) return -StudentTUpperPointByBisection(df, 1 - p);
  // The tail falls from 0.5 at t = 0 to below any p > 0: at df 1 and 3 the
  // rounded pi takes it under zero at a finite t (near 3e6 for df 1), at df 2
  // it reaches 0 once t * t overflows; so the doubling always ends.
  double lo = 0, hi = 1;
  for (int i = 0; i < 1100 && StudentTUpperTail(df, hi) > p; ++i) {
    lo = hi;
    hi *= 2;
  }
  for (int i = 0; i < 2000 && hi - lo > 1e-15 * hi; ++i) {
    const double mid = (lo + hi) / 2;
    (StudentTUpperTail(df, mid) > p ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

}  // namespace

// Cornish-Fisher expansion about the normal deviate, to the fifth power of 1/df.
// Below four degrees of freedom the expansion strays far from the tail it
// inverts (at df 1 and p = 0.05 its point's tail is 0.0509), so there the
// point is found on the tail itself.
double StudentTUpperPoint(int df, double p) {
  if (df < 1) return kOutOfRange;
  if (df <= 3) return StudentTUpperPointByBisection(df, p);
  const double x = NormalUpperPoint(p);
  const double x2 = x * x, x3 = x2 * x, x5 = x3 * x2, x7 = x5 * x2, x9 = x7 * x2, x11 = x9 * x2;
  const double g1 = (x3 + x) / 4;
  const double g2 = (5 * x5 + 16 * x3 + 3 * x) / 96;
  const double g3 = (3 * x7 + 19 * x5 + 17 * x3 - 15 * x) / 384;
  const double g4 = (79 * x9 + 776 * x7 + 1482 * x5 - 1920 * x3 - 945 * x) / 92160;
  const double g5 = (27 * x11 + 339 * x9 + 930 * x7 - 1782 * x5 - 765 * x3 + 17955 * x) / 368640;
  const double d = df;
  return x + g1 / d + g2 / (d * d) + g3 / (d * d * d) + g4 / (d * d * d * d) +
         g5 / (d * d * d * d * d);
}

double FUpperPoint(int m, int n, double p) {
  if (p < 0 || p > 1) return kOutOfRange;
  if (m > 30 && n > 30) {
    // Paulson's approximation.
    const double a = 2.0 / (9.0 * m), b = 2.0 / (9.0 * n);
    const double z = NormalUpperPoint(p);
    const double s = ((1 - a) * (1 - b) +
                      z * std::sqrt(a * (1 - b) * (1 - b) + b * (1 - a) * (1 - a) - a * b * z * z)) /
                     ((1 - b) * (1 - b) - b * z * z);
    return s * s * s;
  }
  // Bisection on t in [0, 1], f(t) = (m/n)(1/t - 1) falling from infinity to
  // 0. All 500 steps run: the results depend on the last midpoint reached.
  auto fOf = [m, n](double t) { return (static_cast<double>(m) / n) * (1 / t - 1); };
  double lo = 0, hi = 1, mid = 0.5;
  double current = FUpperTail(m, n, fOf(mid));
  for (int i = 0; i < 500; ++i) {
    if (p <= current) hi = mid;
    else lo = mid;
    mid = (lo + hi) / 2;
    current = FUpperTail(m, n, fOf(mid));
  }
  return fOf(mid);
}

int RoundToNearest(double x) {
  const int r = static_cast<int>(x);
  const double d0 = AbsoluteValue(x - r), dm = AbsoluteValue(x - (r - 1)),
               dp = AbsoluteValue(x - (r + 1));
  if (d0 < dm && d0 < dp) return r;
  if (dm < d0 && dm < dp) return r - 1;
  return r + 1;
}

}  // namespace dalvora
