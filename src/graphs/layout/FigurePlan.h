// A graph as a figure for a paper: the same data, fit, bars or means as the
// view, in data units, with scales (round ticks, numbers, axis titles), the
// group names, the legend and the fitted equation. The drawing is Qt's.
#pragma once
#include <string>
#include <vector>

namespace dalvora {

class Workbook;

// What the figure export asks for; the defaults are those of the dialog.
struct FigureSettings {
  enum Face { Mincho = 0, Gothic = 1 };
  double WidthMm = 160.0, HeightMm = 120.0;
  int Dpi = 300;         // PNG resolution
  double FontPt = 10.0;
  int FontFace = Mincho;
};

enum class FigureKind { Scatter, Histogram, Groups };

struct FigureAxis {
  std::string Title;                   // UTF-8; empty for none
  double Lo = 0.0, Hi = 1.0;           // the range the axis spans
  std::vector<double> Ticks;           // in data units, inside Lo..Hi
  std::vector<std::string> TickTexts;  // one a tick: its number, or a group's name
};

struct FigurePoint {
  double X = 0.0, Y = 0.0;
};

struct FigureMean {
  double X = 0.0, Mean = 0.0, Sd = 0.0;
};

struct FigureSeries {
  std::string Name;  // UTF-8, shown in the legend
  std::vector<FigureMean> Means;
};

struct FigureBar {
  double Left = 0.0, Right = 0.0;
  int Count = 0;
};

struct FigurePlan {
  bool Ok = false;      // false: nothing to draw, Message says why
  std::string Message;  // UTF-8: the graph's own message, to be told
  FigureKind Kind = FigureKind::Scatter;
  FigureAxis X, Y;
  std::vector<FigurePoint> Points;               // scatter: one a row
  std::vector<std::vector<FigurePoint>> Curve;   // pieces of the fitted curve, inside the axes
  std::vector<std::string> Box;                  // the fitted equation and r, a line each
  std::vector<FigureBar> Bars;                   // histogram
  std::vector<FigureSeries> Series;              // group means: one series, or one a level of B
  bool Legend = false;                           // the two-factor graph names its series
};

// The figure of a graph command: cmd::Scatter (with the view's curve),
// cmd::Histogram (of the last count), the three group graphs' means. A curve
// whose check fails gets its message and, as in the view, is not drawn again.
FigurePlan PlanFigure(Workbook& wb, int command, const FigureSettings& settings);

// Why the settings cannot make a figure (text too large for the size to
// leave room for the plot); empty when they can. PlanFigure refuses them
// with this message, and the figure dialog does not take them.
std::string FigureSettingsRefusal(const FigureSettings& settings);
// Below this a side leaves no room for a plot beside its scale.
inline constexpr double kSmallestSideMm = 30.0;

// A label, name or equation with a control character (or U+FFFE, U+FFFF)
// makes an SVG that is not XML: each is drawn as a space, and the plan says so.
inline constexpr const char* kControlCharactersMessage =
    "図の文字にある制御文字は空白にして描きました。";
// That rule for one UTF-8 text; true when it changed it.
bool MakeDrawable(std::string& text);

// The graph command whose figure the view shows; 0 for a view without one.
int FigureCommandOfView(const Workbook& wb);

}  // namespace dalvora
