// The scatter plot as geometry: one scale for both axes with the origin in the
// centre, the dots, the fitted curve as segments and its texts.
#pragma once
#include <string>
#include <vector>

#include "graphs/layout/Pixels.h"

namespace dalvora {

class Host;
class Workbook;

struct ScatterScale {
  int Width = 0, Height = 0;  // the drawing area, at most 640 x 480
  double M = 0.0;             // the data shown run from -M to +M on both axes
  double Scale = 0.0;         // pixels per data unit

  int DataToX(double x) const { return TruncPixel(Scale * x + Width / 2); }
  int DataToY(double y) const { return TruncPixel(Height / 2 - Scale * y); }
};

// Clamps the client size and fits -M..M onto the shorter side less 100 pixels.
// With M = 0 (every value 0) the scale is 0: all dots sit on the origin.
ScatterScale MakeScatterScale(int clientWidth, int clientHeight, double m);
// The largest absolute extreme of the X and Y columns.
double ScatterHalfRange(const Workbook& wb);

struct ScatterAxes {
  PixelLine Horizontal, Vertical;
  PixelPoint XLabel, YLabel, ZeroLabel;  // top-left corners of "X", "Y" and "0"
};
ScatterAxes MakeScatterAxes(int width, int height);
// min(width, height) / 200, at least 1.
int DotRadius(int width, int height);

// Curve types: the straight line and the six regression curves.
enum ScatterCurveType { kLineType = 0, kLog10Type, kLnType, kPowerType, kPowerOfTenType, kExpType,
                        kReciprocalType };

// The line fitted to the (transformed) X and Y values for one curve type.
struct ScatterFit {
  bool Ok = false;
  std::string Message;  // the curve check that failed, when not Ok
  double A = 0.0;       // slope of the transformed fit
  double B = 0.0;       // intercept of the transformed fit
  double R = 0.0;
  int N = 0;
};
// Fits curve `type`; the X and Y values are their texts' numbers again afterwards.
ScatterFit FitScatterCurve(Workbook& wb, int type);

// y of curve `type` at x, for the fit's slope a and intercept b.
double CurveValue(int type, double a, double b, double x);

// The curve as the segments drawn inside the square -M..M.
std::vector<PixelLine> CurveSegments(int type, double a, double b, const ScatterScale& scale);

// UTF-8 texts drawn in the top left corner.
std::string CurveEquationText(const Workbook& wb, int type, double a, double b, double r);
// Two-sided p of the test of r with n - 2 degrees of freedom.
double CorrelationTestP(double r, int n);
std::string CorrelationTestText(double p);

struct ScatterPicture {
  bool Drawn = false;  // false: not the scatter view, or X and Y not paired
  ScatterScale Scale;
  ScatterAxes Axes;
  int Radius = 1;
  std::vector<PixelPoint> Dots;
  std::vector<PixelLine> Curve;
  std::string Equation, Test;  // UTF-8; empty when there is nothing to say
  PixelRect EquationBox{5, 5, 640, 480};
  PixelRect TestBox{5, 100, 640, 480};

  std::string Message;       // to be told to the user, once
  bool BackToSheet = false;  // the sheet view is to be shown instead
};

// Everything one drawing of the scatter view shows. A curve whose check fails
// sets the curve type to none; a drawn curve marks the workbook modified.
ScatterPicture PlanScatter(Workbook& wb, int clientWidth, int clientHeight);
// Tells the picture's message and switches back to the sheet when it asks to.
void TellScatterProblems(Workbook& wb, Host& host, const ScatterPicture& picture);

}  // namespace dalvora
