// Plain pixel shapes the graph layouts hand to the views.
#pragma once
#include <cmath>

namespace dalvora {

// The scatter plot and the group graphs draw in at most this much of a window.
inline constexpr int kGraphMaxWidth = 640;
inline constexpr int kGraphMaxHeight = 480;

struct PixelPoint {
  int X = 0, Y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct PixelLine {
  PixelPoint From, To;
  friend bool operator==(const PixelLine&, const PixelLine&) = default;
};

// Corners as the drawing calls take them: left, top, right, bottom.
struct PixelRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Truncation toward zero, as every pixel coordinate of the graphs is taken.
// Values far outside any window (or not numbers at all, from sums that
// overflowed) are held to a range an int and a painter can take.
inline int TruncPixel(double v) {
  constexpr double kLimit = 1.0e6;
  if (std::isnan(v)) return 0;
  if (v > kLimit) return static_cast<int>(kLimit);
  if (v < -kLimit) return static_cast<int>(-kLimit);
  return static_cast<int>(v);
}

}  // namespace dalvora
