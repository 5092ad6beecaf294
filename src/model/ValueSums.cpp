#include "model/ValueSums.h"

#include <cmath>

#include "model/Workbook.h"

namespace dalvora {

double ValuesSum(Values v) {
  double sum = 0.0;
  for (double x : v) sum += x;
  return sum;
}

double ValuesPowerSum(Values v, int power) {
  double sum = 0.0;
  for (double x : v) sum += std::pow(x, static_cast<double>(power));
  return sum;
}

double ValuesMean(Values v) { return v.empty() ? 0.0 : ValuesSum(v) / static_cast<int>(v.size()); }

CentredSums ValuesCentred(Values v) {
  return CentreOf([&](auto&& f) {
    for (double x : v) f(x);
  });
}

double ValuesOnePassSquares(Values v) {
  const double s1 = ValuesSum(v), s2 = ValuesPowerSum(v, 2);
  return s2 - s1 * s1 / static_cast<int>(v.size());
}

double ValuesSdN(Values v) {
  const CentredSums s = ValuesCentred(v);
  if (s.Count == 0) return 0.0;
  if (WellConditioned(s)) return SqrtOfRemainder(ValuesOnePassSquares(v) / s.Count);
  return std::sqrt(s.Squares / s.Count);
}

double ValuesSd(Values v) {
  const CentredSums s = ValuesCentred(v);
  if (s.Count < 2) return 0.0;
  if (WellConditioned(s)) return SqrtOfRemainder(ValuesOnePassSquares(v) / (s.Count - 1));
  return std::sqrt(s.Squares / (s.Count - 1));
}

// The first of equal extremes, as the workbook's arg-max and arg-min take it.
double ValuesMax(Values v) {
  if (v.empty()) return 0.0;
  double best = v[0];
  for (double x : v)
    if (x > best) best = x;
  return best;
}

double ValuesMin(Values v) {
  if (v.empty()) return 0.0;
  double best = v[0];
  for (double x : v)
    if (x < best) best = x;
  return best;
}

}  // namespace dalvora
