#include "stats/ManyToOneT.h"

#include <algorithm>
#include <cmath>

#include "stats/Probability.h"

namespace dalvora {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrtHalf = 0.70710678118654752440;

// Gauss-Legendre nodes and weights on [-1, 1], by Newton's method on P_n.
template <int N>
struct Legendre {
  double X[N], W[N];
  Legendre() {
    for (int i = 0; i < N; ++i) {
      double x = std::cos(kPi * (i + 0.75) / (N + 0.5)), dp = 0;
      for (int iter = 0; iter < 100; ++iter) {
        double p0 = 1, p1 = x;
        for (int n = 2; n <= N; ++n) {
          const double p2 = ((2 * n - 1) * x * p1 - (n - 1) * p0) / n;
          p0 = p1;
          p1 = p2;
        }
        dp = N * (x * p1 - p0) / (x * x - 1);
        const double dx = p1 / dp;
        x -= dx;
        if (std::fabs(dx) < 1e-16) break;
      }
      X[i] = x;
      W[i] = 2 / ((1 - x * x) * dp * dp);
    }
  }
};

template <int N>
const Legendre<N>& Rule() {
  static const Legendre<N> rule;
  return rule;
}

template <int N, typename F>
double Integrate(double a, double b, int panels, F f) {
  const Legendre<N>& g = Rule<N>();
  const double width = (b - a) / panels, half = width / 2;
  double sum = 0;
  for (int p = 0; p < panels; ++p) {
    const double mid = a + (p + 0.5) * width;
    for (int i = 0; i < N; ++i) sum += g.W[i] * half * f(mid + half * g.X[i]);
  }
  return sum;
}

// Phi(a) - Phi(b) for a > b, from the tail on the far side of zero so that
// neither difference cancels.
double NormalBetween(double a, double b) {
  if (b > 0) return 0.5 * (std::erfc(b * kSqrtHalf) - std::erfc(a * kSqrtHalf));
  if (a < 0) return 0.5 * (std::erfc(-a * kSqrtHalf) - std::erfc(-b * kSqrtHalf));
  return 1 - 0.5 * (std::erfc(a * kSqrtHalf) + std::erfc(-b * kSqrtHalf));
}

// The lambdas that are equal share one factor raised to their count: a
// balanced design costs one normal pair per node, whatever its size.
struct Share {
  double Lambda, Sigma;  // sigma = sqrt(1 - lambda^2)
  int Count;
};

std::vector<Share> Shares(const std::vector<double>& lambdas) {
  std::vector<double> sorted(lambdas);
  std::sort(sorted.begin(), sorted.end());
  std::vector<Share> shares;
  for (double l : sorted) {
    if (!shares.empty() && shares.back().Lambda == l) ++shares.back().Count;
    else shares.push_back({l, std::sqrt(1 - l * l), 1});
  }
  return shares;
}

// P(|Z_j| < w for every j): with Z_j = lambda_j x + sigma_j y_j, the x and y
// standard normal, the integral over x of phi(x) prod P(|Z_j| < w | x). Even in x.
double NormalInside(double w, const std::vector<Share>& shares) {
  if (!(w > 0)) return 0;
  // Past x = 6.2 phi leaves less than 1e-9; past (w + 8.3 sigma) / lambda
  // every factor of that share is below 1e-16.
  double edge = 0, sharpest = 1;
  for (const Share& s : shares) {
    edge = std::max(edge, (w + 8.3 * s.Sigma) / s.Lambda);
    sharpest = std::min(sharpest, s.Sigma / s.Lambda);
  }
  edge = std::min(edge, 6.2);
  // Each factor falls from 1 to 0 around x = w / lambda over about sigma /
  // lambda: the panels are no wider than that.
  const double width = std::min(1.2, 2 * sharpest);
  const int panels = std::max(2, static_cast<int>(std::ceil(edge / width)));
  const double norm = 1 / std::sqrt(2 * kPi);
  const double half = Integrate<10>(0, edge, panels, [&](double x) {
    double product = norm * std::exp(-x * x / 2);
    for (const Share& s : shares) {
      const double between = NormalBetween((w - s.Lambda * x) / s.Sigma, (-w - s.Lambda * x) / s.Sigma);
      product *= s.Count == 1 ? between : std::pow(between, s.Count);
    }
    return product;
  });
  const double inside = 2 * half;
  return inside > 1 ? 1 : (inside < 0 ? 0 : inside);
}

double InsideOf(double c, const std::vector<Share>& shares, double df) {
  if (!(c > 0)) return 0;
  if (!(df > 0) || std::isinf(df)) return NormalInside(c, shares);
  // s is chi with df degrees of freedom over sqrt(df); over u = ln s, as the
  // studentized range integrates it, with the same care past a million df.
  const double nu = df, half = nu / 2;
  const bool huge = nu > 1e6;
  const double logConst = half * std::log(nu) - std::lgamma(half) - (half - 1) * std::log(2.0);
  const double logPeak = 0.5 * std::log(half / (2 * kPi)) + std::log(2.0) - 1 / (12 * half);
  auto logDensity = [&](double u) {
    if (huge) return logPeak - half * (std::expm1(2 * u) - 2 * u);
    return logConst + nu * u - nu * std::exp(2 * u) / 2;
  };
  // P(|Z_1| < w) < w sqrt(2 / pi) bounds the inner integral on the left.
  auto logBound = [&](double u) { return logDensity(u) + std::log(c * std::sqrt(2 / kPi)) + u; };
  constexpr double kCut = -32;
  auto edge = [](auto&& f, double inner, double outer) {
    for (int i = 0; i < 100; ++i) {
      const double mid = (inner + outer) / 2;
      (f(mid) > kCut ? inner : outer) = mid;
    }
    return outer;
  };
  double lo = -1;
  while (logBound(lo) > kCut && lo > -1000) lo *= 2;
  lo = logBound(0) > kCut ? edge(logBound, 0, lo) : 0;
  const double hi = edge(logDensity, 0, 0.5 * std::log(1 + 100 / nu) + 1);
  if (!(hi > lo)) return 0;
  // Panels of at most one unit of u, and of four of the density's widths
  // 1 / sqrt(2 df), which narrow as df grows.
  const double width = std::min(1.0, 4 / std::sqrt(2 * nu));
  const int panels = std::max(2, static_cast<int>(std::ceil((hi - lo) / width)));
  const double inside = Integrate<10>(lo, hi, panels, [&](double u) {
    return std::exp(logDensity(u)) * NormalInside(c * std::exp(u), shares);
  });
  return inside > 1 ? 1 : (inside < 0 ? 0 : inside);
}

}  // namespace

double ManyToOneInside(double c, const std::vector<double>& lambdas, double df) {
  if (lambdas.empty()) return 1;
  return InsideOf(c, Shares(lambdas), df);
}

double ManyToOneTwoSidedPoint(double alpha, const std::vector<double>& lambdas, double df) {
  if (!(alpha > 0) || alpha >= 1 || lambdas.empty()) return kOutOfRange;
  const std::vector<Share> shares = Shares(lambdas);
  // The tail falls as c rises; bisection on ln c between points that bracket it.
  auto gap = [&](double logC) { return 1 - InsideOf(std::exp(logC), shares, df) - alpha; };
  double a = std::log(0.5), b = std::log(8.0);
  while (gap(a) < 0 && a > std::log(1e-3)) a -= std::log(4.0);
  while (gap(b) > 0 && b < std::log(1e6)) b += std::log(4.0);
  for (int i = 0; i < 200 && b - a > 1e-12; ++i) {
    const double mid = (a + b) / 2;
    (gap(mid) > 0 ? a : b) = mid;
  }
  return std::exp((a + b) / 2);
}

}  // namespace dalvora
