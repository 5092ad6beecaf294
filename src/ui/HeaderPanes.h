// What a click in a header asks BackWindow to redraw.
#pragma once

namespace dalvora {

enum HeaderPane : int {
  kRedrawSheet = 1,
  kRedrawColHeader = 2,
  kRedrawRowHeader = 4,
  kRedrawAllPanes = 7,
};

constexpr int kHeaderHeight = 18;   // column header and status strip
constexpr int kRowHeaderWidth = 42;
constexpr int kHeaderFontSize = 14;

}  // namespace dalvora
