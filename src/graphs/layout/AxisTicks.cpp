#include "graphs/layout/AxisTicks.h"

#include <algorithm>
#include <cmath>

#include "model/Numbers.h"

namespace dalvora {

namespace {

int DecimalsOfStep(double step) {
  // A step of 5 x 10^-2 needs two decimals, 2 x 10^3 none.
  const int k = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  return std::clamp(-k, 0, 15);
}

}  // namespace

AxisTicks RoundTicks(double lo, double hi, int maxTicks) {
  AxisTicks t;
  maxTicks = std::max(maxTicks, 2);
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = hi = 0.0;
  if (lo > hi) std::swap(lo, hi);
  // Keeps hi - lo finite.
  lo = std::clamp(lo, -1e300, 1e300);
  hi = std::clamp(hi, -1e300, 1e300);
  if (!(hi > lo)) {
    // One value: a range around it of a tenth of its size, or 1 around 0.
    const double half = lo != 0.0 ? std::fabs(lo) * 0.1 : 1.0;
    lo -= half;
    hi += half;
  }
  const double raw = (hi - lo) / (maxTicks - 1);
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (;;) {
    for (const double m : {1.0, 2.0, 5.0}) {
      const double step = m * power;
      const double first = std::floor(lo / step + 1e-9);
      const double last = std::ceil(hi / step - 1e-9);
      if (last - first + 1 <= maxTicks) {
        t.Step = step;
        for (double i = first; i <= last; ++i) t.Values.push_back(i * step);
        t.Decimals = DecimalsOfStep(step);
        return t;
      }
    }
    power *= 10.0;
  }
}

std::string TickNumber(double v, int decimals) {
  std::string text = Format("%.*f", decimals, v);
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
  return text;
}

int DecimalsFor(const std::vector<double>& values) {
  if (values.size() < 2) return 0;
  double spacing = INFINITY;
  for (size_t i = 1; i < values.size(); ++i) {
    const double d = std::fabs(values[i] - values[i - 1]);
    if (d > 0.0) spacing = std::min(spacing, d);
  }
  if (!std::isfinite(spacing)) return 0;
  for (int d = 0; d < 6; ++d) {
    const double unit = std::pow(10.0, d);
    bool exact = true;
    for (const double v : values)
      if (std::fabs(std::round(v * unit) / unit - v) > spacing * 1e-3) exact = false;
    if (exact) return d;
  }
  return 6;
}

}  // namespace dalvora
