// A report laid out as the result view shows it: each line a row of cells at
// tab stops, widths in half-width columns, so that print, HTML and PDF put
// every value where the screen has it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dalvora {

// The screen face gives a one-byte CP932 character one column and a two-byte
// character two; a tab moves on to the next multiple of eight columns.
inline constexpr int kTabColumns = 8;

struct ReportCell {
  int Column = 0;    // first column, from 0
  int Width = 0;     // columns it takes
  std::string Text;  // CP932, without tabs
};

struct ReportLine {
  // One cell per tab-separated field, empty fields included, so that joining
  // the texts with tabs gives the line back.
  std::vector<ReportCell> Cells;

  bool Tabbed() const { return Cells.size() > 1; }
  int Width() const { return Cells.empty() ? 0 : Cells.back().Column + Cells.back().Width; }
  // A line of at least three dashes and nothing else (spaces aside).
  bool IsRule() const;
  // The line as the screen shows it, tabs turned into spaces.
  std::string Expanded() const;
};

int ColumnsOf(std::string_view cp932);
inline int NextTabStop(int column) { return (column / kTabColumns + 1) * kTabColumns; }

// Lines end at LF; every CR is dropped, as the screen does. An empty remainder
// after the last line end is not a line.
std::vector<ReportLine> LayOutReport(std::string_view cp932);
ReportLine LayOutLine(std::string_view cp932Line);

// The rows a line takes at a width of `width` columns: broken before a word
// that would pass the edge, tabs counted again from each row's start. A word
// wider than a row is cut at the edge when breakWords is set, and otherwise
// runs past it. A line that fits is one row, the line itself.
std::vector<ReportLine> WrapLine(const ReportLine& line, int width, bool breakWords);

}  // namespace dalvora
