#include "stats/StudentizedRange.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "stats/Probability.h"

namespace dalvora {
namespace {

// Upper 5 % and 1 % points of the studentized range, four decimals, rows by
// df (1 to 10, 12 to 20 by twos, 24, 30, 40, 60, 120, infinity), columns by the
// number of means k = 2, 3, 4, 5, 6, 8, 10.
// The integration below wants pi to full precision, unlike the F and
// chi-square series with their rounded kApproxPi.
constexpr double kPi = 3.14159265358979323846;

constexpr int kTableRows = 21;
constexpr int kTableCols = 7;
constexpr int kRowDf[kTableRows] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 24, 30, 40, 60, 120, 0};
constexpr int kColK[kTableCols] = {2, 3, 4, 5, 6, 8, 10};

constexpr double kQ5[kTableRows][kTableCols] = {
    {17.9693, 26.9755, 32.8187, 37.0815, 40.4076, 45.3973, 49.0710},  // df 1
    {6.0849, 8.3308, 9.7980, 10.8811, 11.7343, 13.0273, 13.9885},  // df 2
    {4.5007, 5.9096, 6.8245, 7.5017, 8.0371, 8.8525, 9.4620},  // df 3
    {3.9265, 5.0402, 5.7571, 6.2870, 6.7064, 7.3465, 7.8263},  // df 4
    {3.6354, 4.6017, 5.2183, 5.6731, 6.0329, 6.5823, 6.9947},  // df 5
    {3.4605, 4.3392, 4.8956, 5.3049, 5.6284, 6.1222, 6.4931},  // df 6
    {3.3441, 4.1649, 4.6813, 5.0601, 5.3591, 5.8153, 6.1579},  // df 7
    {3.2612, 4.0410, 4.5288, 4.8858, 5.1672, 5.5962, 5.9183},  // df 8
    {3.1992, 3.9485, 4.4149, 4.7554, 5.0235, 5.4319, 5.7384},  // df 9
    {3.1511, 3.8768, 4.3266, 4.6543, 4.9120, 5.3042, 5.5984},  // df 10
    {3.0813, 3.7729, 4.1987, 4.5077, 4.7502, 5.1187, 5.3946},  // df 12
    {3.0332, 3.7014, 4.1105, 4.4066, 4.6385, 4.9903, 5.2534},  // df 14
    {2.9980, 3.6491, 4.0461, 4.3327, 4.5568, 4.8962, 5.1498},  // df 16
    {2.9712, 3.6093, 3.9970, 4.2763, 4.4944, 4.8243, 5.0705},  // df 18
    {2.9500, 3.5779, 3.9583, 4.2319, 4.4452, 4.7676, 5.0079},  // df 20
    {2.9188, 3.5317, 3.9013, 4.1663, 4.3727, 4.6838, 4.9152},  // df 24
    {2.8882, 3.4864, 3.8454, 4.1021, 4.3015, 4.6014, 4.8241},  // df 30
    {2.8582, 3.4421, 3.7907, 4.0391, 4.2316, 4.5205, 4.7345},  // df 40
    {2.8288, 3.3987, 3.7371, 3.9774, 4.1632, 4.4411, 4.6463},  // df 60
    {2.8000, 3.3561, 3.6846, 3.9169, 4.0960, 4.3630, 4.5595},  // df 120
    {2.7718, 3.3145, 3.6332, 3.8577, 4.0301, 4.2863, 4.4741},  // df inf
};

constexpr double kQ1[kTableRows][kTableCols] = {
    {90.0242, 135.0407, 164.2577, 185.5753, 202.2097, 227.1663, 245.5416},  // df 1
    {14.0358, 19.0189, 22.2937, 24.7172, 26.6290, 29.5301, 31.6894},  // df 2
    {8.2603, 10.6185, 12.1695, 13.3243, 14.2407, 15.6410, 16.6908},  // df 3
    {6.5112, 8.1198, 9.1729, 9.9583, 10.5832, 11.5418, 12.2637},  // df 4
    {5.7023, 6.9757, 7.8042, 8.4215, 8.9131, 9.6687, 10.2393},  // df 5
    {5.2431, 6.3305, 7.0333, 7.5560, 7.9723, 8.6125, 9.0966},  // df 6
    {4.9490, 5.9193, 6.5424, 7.0050, 7.3730, 7.9390, 8.3674},  // df 7
    {4.7452, 5.6354, 6.2038, 6.6248, 6.9594, 7.4738, 7.8632},  // df 8
    {4.5960, 5.4280, 5.9567, 6.3473, 6.6574, 7.1339, 7.4945},  // df 9
    {4.4820, 5.2702, 5.7686, 6.1361, 6.4275, 6.8749, 7.2133},  // df 10
    {4.3198, 5.0459, 5.5016, 5.8363, 6.1011, 6.5069, 6.8136},  // df 12
    {4.2099, 4.8945, 5.3215, 5.6340, 5.8808, 6.2583, 6.5432},  // df 14
    {4.1306, 4.7855, 5.1919, 5.4885, 5.7223, 6.0793, 6.3483},  // df 16
    {4.0707, 4.7034, 5.0942, 5.3788, 5.6028, 5.9443, 6.2013},  // df 18
    {4.0239, 4.6392, 5.0180, 5.2933, 5.5095, 5.8389, 6.0865},  // df 20
    {3.9555, 4.5456, 4.9068, 5.1684, 5.3735, 5.6850, 5.9187},  // df 24
    {3.8891, 4.4549, 4.7992, 5.0476, 5.2418, 5.5361, 5.7563},  // df 30
    {3.8247, 4.3672, 4.6951, 4.9308, 5.1145, 5.3920, 5.5989},  // df 40
    {3.7622, 4.2822, 4.5944, 4.8178, 4.9913, 5.2525, 5.4466},  // df 60
    {3.7016, 4.1999, 4.4970, 4.7085, 4.8722, 5.1176, 5.2992},  // df 120
    {3.6428, 4.1203, 4.4028, 4.6028, 4.7570, 4.9872, 5.1566},  // df inf
};

int TableColumn(int k) {
  if (k < 2 || k > 10) return -1;
  int col = 0;
  // 7 and 9 are not tabulated and read the next smaller column.
  while (col + 1 < kTableCols && kColK[col + 1] <= k) ++col;
  return col;
}

int TableRow(int df) {
  if (df <= 0 || df > 120) return kTableRows - 1;
  int row = 0;
  while (kRowDf[row] < df) ++row;
  return row;
}

// Gauss-Legendre nodes and weights on [-1, 1], by Newton's method on P_n.
constexpr int kNodes = 16;
struct GaussLegendre {
  double X[kNodes], W[kNodes];
  GaussLegendre() {
    for (int i = 0; i < kNodes; ++i) {
      double x = std::cos(kPi * (i + 0.75) / (kNodes + 0.5)), dp = 0;
      for (int iter = 0; iter < 100; ++iter) {
        double p0 = 1, p1 = x;
        for (int n = 2; n <= kNodes; ++n) {
          const double p2 = ((2 * n - 1) * x * p1 - (n - 1) * p0) / n;
          p0 = p1;
          p1 = p2;
        }
        dp = kNodes * (x * p1 - p0) / (x * x - 1);
        const double dx = p1 / dp;
        x -= dx;
        if (std::fabs(dx) < 1e-16) break;
      }
      X[i] = x;
      W[i] = 2 / ((1 - x * x) * dp * dp);
    }
  }
};

const GaussLegendre& Rule() {
  static const GaussLegendre rule;
  return rule;
}

// Calls f at the nodes of `panels` equal panels of [a, b] and sums the weighted values.
template <typename F>
double Integrate(double a, double b, int panels, F f) {
  const GaussLegendre& g = Rule();
  const double width = (b - a) / panels;
  double sum = 0;
  for (int p = 0; p < panels; ++p) {
    const double mid = a + (p + 0.5) * width, half = width / 2;
    for (int i = 0; i < kNodes; ++i) sum += g.W[i] * half * f(mid + half * g.X[i]);
  }
  return sum;
}

double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// The inner integral's nodes on z, with phi(z) and Phi(z) computed once.
constexpr int kInnerPanels = 6;
constexpr double kInnerEdge = 7.5;  // phi(7.5) is below 1e-12
struct InnerNodes {
  static constexpr int kCount = kInnerPanels * kNodes;
  double Z[kCount], WeightedPhi[kCount], Cdf[kCount];
  InnerNodes() {
    const GaussLegendre& g = Rule();
    const double width = 2 * kInnerEdge / kInnerPanels, half = width / 2;
    const double norm = 1 / std::sqrt(2 * kPi);
    int n = 0;
    for (int p = 0; p < kInnerPanels; ++p) {
      const double mid = -kInnerEdge + (p + 0.5) * width;
      for (int i = 0; i < kNodes; ++i, ++n) {
        Z[n] = mid + half * g.X[i];
        WeightedPhi[n] = g.W[i] * half * norm * std::exp(-Z[n] * Z[n] / 2);
        Cdf[n] = Phi(Z[n]);
      }
    }
  }
};

const InnerNodes& Inner() {
  static const InnerNodes nodes;
  return nodes;
}

// P(R < w) for the range R of k standard normal values:
// k * integral of phi(z) (Phi(z) - Phi(z - w))^(k - 1) dz.
double RangeCdf(double w, int k) {
  if (w <= 0) return 0;
  const InnerNodes& in = Inner();
  double sum = 0;
  // The common designs have two to four means: one or two products are as
  // close as pow() and a good deal quicker.
  auto power = [k](double x) {
    switch (k) {
      case 2: return x;
      case 3: return x * x;
      case 4: return x * x * x;
      default: return std::pow(x, k - 1);
    }
  };
  for (int n = 0; n < InnerNodes::kCount; ++n) {
    const double inside = in.Cdf[n] - Phi(in.Z[n] - w);
    if (inside > 0) sum += in.WeightedPhi[n] * power(inside);
  }
  const double cdf = k * sum;
  return cdf > 1 ? 1 : cdf;
}

// P(Q > q) at nu degrees of freedom (nu > 0, finite), with `cdf(w)` for
// P(R < w); `huge` marks a nu past a million.
template <typename RangeCdfOf>
double UpperTailAt(double q, int k, double nu, bool huge, double widest, RangeCdfOf cdfOf) {
  // The standard deviation s is chi with df degrees of freedom over sqrt(df).
  // Integrating over u = ln s keeps the long left tail of small df in reach;
  // integrating the range's distribution function rather than its tail lets
  // the integrand vanish on that side, since P(R < w) is below k (w / sqrt(2 pi))^(k - 1).
  const double logConst = nu / 2 * std::log(nu) - std::lgamma(nu / 2) - (nu / 2 - 1) * std::log(2.0);
  // Past a million df the constant and the exponent's two terms are each
  // about df / 2 and cancel to a few units, and their rounding would move the
  // point by up to 1e-4: there the constant less df / 2 comes from Stirling's
  // series and the exponent from expm1.
  const double half = nu / 2;
  const double logPeak = 0.5 * std::log(half / (2 * kPi)) + std::log(2.0) - 1 / (12 * half);
  auto logDensity = [&](double u) {
    if (huge) return logPeak - half * (std::expm1(2 * u) - 2 * u);
    return logConst + nu * u - nu * std::exp(2 * u) / 2;
  };
  auto logBound = [&](double u) {
    return logDensity(u) + std::log(static_cast<double>(k)) +
           (k - 1) * (std::log(q) + u - 0.5 * std::log(2 * kPi));
  };
  auto edge = [](auto&& f, double inner, double outer) {
    for (int i = 0; i < 100; ++i) {
      const double mid = (inner + outer) / 2;
      (f(mid) > -40 ? inner : outer) = mid;
    }
    return outer;
  };
  // Both functions rise to the left of the density's peak at u = 0 and fall to its right.
  double lo = -1;
  while (logBound(lo) > -40 && lo > -1000) lo *= 2;
  lo = logBound(0) > -40 ? edge(logBound, 0, lo) : 0;
  const double hi = edge(logDensity, 0, 0.5 * std::log(1 + 100 / nu) + 1);
  if (!(hi > lo)) return 1;
  // Panels of at most `widest` units of u: the integrand turns within about that.
  const int panels = std::max(2, static_cast<int>(std::ceil((hi - lo) / widest)));
  const double cdf = Integrate(lo, hi, panels, [&](double u) {
    return std::exp(logDensity(u)) * cdfOf(q * std::exp(u));
  });
  const double tail = 1 - cdf;
  return tail < 0 ? 0 : (tail > 1 ? 1 : tail);
}

// P(R < w) for one k, as Chebyshev series on panels of w, built once from a
// finer integration than RangeCdf's: the fractional df of unequal variances
// call it for every pair of many groups, and the series costs a few dozen
// multiplications where the integral costs a hundred normal tails.
class RangeCdfSeries {
 public:
  explicit RangeCdfSeries(int k) : k_(k) {
    // P(R > w) is below the k(k - 1)/2 pairs' P(|Z1 - Z2| > w) = erfc(w / 2).
    const double pairs = 0.5 * k * (k - 1);
    double top = 1;
    while (pairs * std::erfc(top / 2) > 1e-16) top += 0.5;
    panels_ = static_cast<int>(top / kWidth) + 1;
    coeffs_.assign(static_cast<size_t>(panels_) * kTerms, 0.0);
    double values[kTerms];
    for (int p = 0; p < panels_; ++p) {
      const double mid = (p + 0.5) * kWidth;
      for (int i = 0; i < kTerms; ++i)
        values[i] = FineRangeCdf(mid + kWidth / 2 * std::cos(kPi * (i + 0.5) / kTerms));
      for (int j = 0; j < kTerms; ++j) {
        double c = 0;
        for (int i = 0; i < kTerms; ++i) c += values[i] * std::cos(kPi * j * (i + 0.5) / kTerms);
        coeffs_[static_cast<size_t>(p) * kTerms + j] = c * 2 / kTerms;
      }
    }
  }

  int K() const { return k_; }

  double operator()(double w) const {
    if (w <= 0) return 0;
    const int p = static_cast<int>(w / kWidth);
    if (p >= panels_) return 1;
    const double x = (w - (p + 0.5) * kWidth) / (kWidth / 2);
    const double* c = &coeffs_[static_cast<size_t>(p) * kTerms];
    double b1 = 0, b2 = 0;
    for (int j = kTerms - 1; j >= 1; --j) {
      const double b0 = 2 * x * b1 - b2 + c[j];
      b2 = b1;
      b1 = b0;
    }
    const double v = x * b1 - b2 + c[0] / 2;
    return v < 0 ? 0 : (v > 1 ? 1 : v);
  }

 private:
  static constexpr double kWidth = 1.0;
  static constexpr int kTerms = 16;

  // k * integral of phi(z) (Phi(z) - Phi(z - w))^(k - 1) dz on finer nodes
  // than RangeCdf's: the integrand of many means is narrow.
  struct FineNodes {
    static constexpr int kPanels = 12;
    static constexpr double kEdge = 8.5;
    static constexpr int kCount = kPanels * kNodes;
    double Z[kCount], WeightedPhi[kCount], Cdf[kCount];
    FineNodes() {
      const GaussLegendre& g = Rule();
      const double width = 2 * kEdge / kPanels, half = width / 2;
      const double norm = 1 / std::sqrt(2 * kPi);
      int n = 0;
      for (int p = 0; p < kPanels; ++p) {
        const double mid = -kEdge + (p + 0.5) * width;
        for (int i = 0; i < kNodes; ++i, ++n) {
          Z[n] = mid + half * g.X[i];
          WeightedPhi[n] = g.W[i] * half * norm * std::exp(-Z[n] * Z[n] / 2);
          Cdf[n] = Phi(Z[n]);
        }
      }
    }
  };

  double FineRangeCdf(double w) const {
    static const FineNodes nodes;
    double sum = 0;
    for (int n = 0; n < FineNodes::kCount; ++n) {
      const double inside = nodes.Cdf[n] - Phi(nodes.Z[n] - w);
      if (inside > 0) sum += nodes.WeightedPhi[n] * std::pow(inside, k_ - 1);
    }
    const double cdf = k_ * sum;
    return cdf > 1 ? 1 : cdf;
  }

  int k_ = 0;
  int panels_ = 0;
  std::vector<double> coeffs_;
};

const RangeCdfSeries& SeriesFor(int k) {
  // A run asks for one k over and over: keep the few latest.
  thread_local std::vector<std::unique_ptr<RangeCdfSeries>> cache;
  for (const auto& s : cache)
    if (s->K() == k) return *s;
  if (cache.size() >= 8) cache.erase(cache.begin());
  cache.push_back(std::make_unique<RangeCdfSeries>(k));
  return *cache.back();
}

}  // namespace

double StudentizedRangeUpperTail(double q, int k, int df) {
  if (q <= 0) return 1;
  if (df <= 0) return 1 - RangeCdf(q, k);
  return UpperTailAt(q, k, df, df > 1000000, 1.0, [k](double w) { return RangeCdf(w, k); });
}

double StudentizedRangeUpperTailFractional(double q, int k, double df) {
  if (k < 2 || std::isnan(q) || std::isnan(df)) return kOutOfRange;
  if (q <= 0) return 1;
  const RangeCdfSeries& series = SeriesFor(k);
  if (df <= 0 || std::isinf(df)) {
    const double tail = 1 - series(q);
    return tail < 0 ? 0 : tail;
  }
  // The density of u = ln s is about 1 / sqrt(2 df) wide: panels of four
  // such widths keep the integral to 1e-12 where one unit would leave 1e-7.
  return UpperTailAt(q, k, df, df > 1000000, std::min(1.0, 4 / std::sqrt(2 * df)), series);
}

double StudentizedRangeTable(double alpha, int k, int df) {
  const int col = TableColumn(k);
  if (col < 0) return kOutOfRange;
  if (alpha == 0.05) return kQ5[TableRow(df)][col];
  if (alpha == 0.01) return kQ1[TableRow(df)][col];
  return kOutOfRange;
}

namespace {

double LogTailGap(double logQ, double alpha, int k, int df) {
  return std::log(StudentizedRangeUpperTail(std::exp(logQ), k, df)) - std::log(alpha);
}

// The q with the tail alpha, from a first bracket [a, b] of ln q. The tail
// falls as q rises; a bracket that misses is widened, then regula falsi
// (Illinois variant) on ln(tail).
double UpperPointFrom(double alpha, int k, int df, double a, double b) {
  double fa = LogTailGap(a, alpha, k, df);
  double fb = LogTailGap(b, alpha, k, df);
  while (fa < 0 && a > std::log(0.01)) {
    b = a;
    fb = fa;
    a -= std::log(4.0);
    fa = LogTailGap(a, alpha, k, df);
  }
  while (fb > 0 && b < std::log(1e6)) {
    a = b;
    fa = fb;
    b += std::log(4.0);
    fb = LogTailGap(b, alpha, k, df);
  }
  int side = 0;
  for (int i = 0; i < 100 && std::fabs(b - a) > 1e-10; ++i) {
    const double c = (a * fb - b * fa) / (fb - fa);
    const double fc = LogTailGap(c, alpha, k, df);
    if (fc == 0) return std::exp(c);
    if ((fc > 0) == (fa > 0)) {
      a = c;
      fa = fc;
      if (side == -1) fb /= 2;
      side = -1;
    } else {
      b = c;
      fb = fc;
      if (side == 1) fa /= 2;
      side = 1;
    }
  }
  return std::exp((a + b) / 2);
}

// A first guess at the upper point off the tables: linear in k between the
// neighbouring columns and in 1/df between the neighbouring rows (the
// infinity row at 1/df = 0). Off by at most half a per cent, so the search
// starts from a narrow bracket.
double TableGuess(double alpha, int k, int df) {
  const double (*table)[kTableCols] = alpha == 0.05 ? kQ5 : kQ1;
  const int c0 = TableColumn(k), c1 = kColK[c0] == k ? c0 : c0 + 1;
  const double kShare = c1 == c0 ? 0 : static_cast<double>(k - kColK[c0]) / (kColK[c1] - kColK[c0]);
  const int r1 = TableRow(df), r0 = kRowDf[r1] == df ? r1 : r1 - 1;
  const auto inverse = [](int rowDf) { return rowDf > 0 ? 1.0 / rowDf : 0.0; };
  const double dfShare = r1 == r0 ? 0 : (inverse(kRowDf[r0]) - 1.0 / df) / (inverse(kRowDf[r0]) - inverse(kRowDf[r1]));
  const auto at = [&](int row) { return table[row][c0] + kShare * (table[row][c1] - table[row][c0]); };
  return at(r0) + dfShare * (at(r1) - at(r0));
}

}  // namespace

double StudentizedRangeUpperPoint(double alpha, int k, int df) {
  if (k < 2 || !(alpha > 0) || alpha >= 1) return kOutOfRange;
  return UpperPointFrom(alpha, k, df, std::log(0.5), std::log(8.0));
}

bool StudentizedRangeTabulated(int k, int df) {
  const int col = TableColumn(k);
  return col >= 0 && kColK[col] == k && df >= 1 && df <= 120 && kRowDf[TableRow(df)] == df;
}

double TukeyCriticalValueComputed(double alpha, int k, int df) {
  const bool tabled = alpha == 0.05 || alpha == 0.01;
  if (k > 10 || !tabled) return StudentizedRangeUpperPoint(alpha, k, df);
  // The tables' neighbouring columns or rows would only stand in for the
  // point, always on the liberal side; off the tables it is computed.
  if (k < 2 || df <= 0 || StudentizedRangeTabulated(k, df)) return StudentizedRangeTable(alpha, k, df);
  const double guess = std::log(TableGuess(alpha, k, df));
  return UpperPointFrom(alpha, k, df, guess - 0.01, guess + 0.01);
}

namespace {
#include "stats/TukeyPoints.inc"
}  // namespace

double TukeyCriticalValue(double alpha, int k, int df) {
  // Each computed point costs a root search over a double integral, some
  // milliseconds, more than the rest of a batch run: the common ones are
  // stored as they come out of it, to the last bit.
  const int level = alpha == 0.05 ? 0 : (alpha == 0.01 ? 1 : -1);
  if (level >= 0 && k >= 2 && k <= kStoredTukeyMaxK && df >= 1 && df <= kStoredTukeyMaxDf)
    return kStoredTukey[level][k - 2][df - 1];
  return TukeyCriticalValueComputed(alpha, k, df);
}

}  // namespace dalvora
