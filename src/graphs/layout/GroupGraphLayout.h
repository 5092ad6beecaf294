// Group means with +-1 standard deviation: the statistics and vertical range
// of each kind, and the marks, bars, caps, joining lines and texts.
#pragma once
#include <string>
#include <vector>

#include "graphs/layout/Pixels.h"
#include "model/GraphState.h"

namespace dalvora {

class Workbook;

// The two-factor design is usable for the graph: cell (1, 1) set, the set
// cells filling exactly the levels 1..A by 1..B with A, B >= 2, and every
// column holding at least 3 values. *a and *b receive A and B.
bool TwoFactorDesignValid(const Workbook& wb, int* a = nullptr, int* b = nullptr);

struct GroupStat {
  double X = 0.0;  // position in the x range's units (pixels)
  double Mean = 0.0;
  double Sd = 0.0;
  int Column = 0;  // the sheet column the group comes from
};

struct GroupGraphLayout {
  bool Laid = false;  // false: nothing to draw (the design no longer fits)
  GroupGraphKind Kind = GroupGraphKind::TwoGroups;
  int Width = 0, Height = 0;  // the client size, at most 640 x 480
  double Left = 0.0, Right = 0.0, Top = 0.0, Bottom = 0.0;
  // TwoGroups and OneFactor: one series; TwoFactors: one series per level of factor B.
  std::vector<std::vector<GroupStat>> Series;
  int Groups = 0;  // OneFactor: the flagged columns counted
  int A = 0, B = 0;  // TwoFactors: the levels in use

  int ValueToX(double x) const;
  int ValueToY(double y) const;
};

// The layout for a client area; hi = lo (equal means, no spread) puts every
// mark on the middle row instead of dividing by a zero range.
GroupGraphLayout ComputeGroupLayout(const Workbook& wb, GroupGraphKind kind, int clientWidth, int clientHeight);

enum class MarkFill { Black, Grey, White };

struct GroupStroke {
  enum Shape { Line, Circle, Square } Type = Line;
  PixelLine Segment;  // Line
  PixelRect Box;      // Circle, Square: outlined black, filled with Fill
  MarkFill Fill = MarkFill::Black;
};

struct GroupText {
  PixelRect Box;     // labels: centred in the box, one line; legend: top left
  std::string Text;  // UTF-8
};

struct GroupGraphPicture {
  std::vector<GroupStroke> Strokes;  // in drawing order
  std::vector<GroupText> Labels;     // label font, under the graph
  std::vector<GroupText> Legend;     // label font, top-left aligned
  std::vector<GroupStroke> LegendMarks;
  GroupText Title;                   // title font, centred at the top
  bool TooFewGroups = false;         // OneFactor with fewer than 3 groups: no shapes
};

// The mark of series j (0-based): filled circle, filled square, grey circle,
// grey square, white circle.
GroupStroke SeriesMark(int series, const PixelRect& box);

// What one paint draws for a client area (texts are clamped to 640 x 480).
GroupGraphPicture DrawGroupGraph(const GroupGraphLayout& layout, const Workbook& wb,
                                 int clientWidth, int clientHeight);

inline constexpr const char* kTooFewGroupsMessage =
    "データが少なすぎます。３列以上のデータを設定してください。";

}  // namespace dalvora
