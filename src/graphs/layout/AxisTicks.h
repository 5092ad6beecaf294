// Scales for the figures: ticks at round values (1, 2 or 5 times a power of
// ten) covering a data range, and the numbers written at them.
#pragma once
#include <string>
#include <vector>

namespace dalvora {

struct AxisTicks {
  double Step = 0.0;          // 1, 2 or 5 x 10^k
  std::vector<double> Values;  // from the first tick at or below lo to the first at or above hi
  int Decimals = 0;            // digits after the point that every tick number needs
};

// At most maxTicks ticks (at least 2), the step the smallest round one that
// fits. An empty or degenerate range (lo >= hi, not finite) is widened
// around its value first, so there are always ticks to draw.
AxisTicks RoundTicks(double lo, double hi, int maxTicks);

// "%.*f" of v with the given decimals, and never "-0".
std::string TickNumber(double v, int decimals);

// The fewest decimals (at most 6) that write every value to within a
// thousandth of the spacing of its neighbours: for numbers that are not
// round, such as a histogram's class boundaries.
int DecimalsFor(const std::vector<double>& values);

}  // namespace dalvora
