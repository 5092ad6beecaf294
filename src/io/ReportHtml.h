// The results as HTML for word processors and spreadsheets: a table per block
// of tab-separated lines, its cells the screen's columns.
#pragma once
#include <string>
#include <string_view>

namespace dalvora {

// A block is a run of tab-separated lines and the dash rules among and around
// them. Each distinct screen column where a block's lines start a text is one
// table column, so a heading sits over its values; numbers are right-aligned,
// texts left; the rules become the borders above and below rows. Every other
// line is a line of text. Takes CP932, gives UTF-8.
std::string ReportHtml(std::string_view cp932);

// True for a table text that is a value: a number, perhaps after a short
// name and "=" or "<" ("SA= 3.766", "p<0.0001") and before marks ("4.846*").
bool IsNumericCell(std::string_view cp932);

}  // namespace dalvora
