// Characters typed into a cell and Backspace, on the CP932 bytes the cell keeps.
#pragma once
#include <string_view>

namespace dalvora {

class StatData;
class Workbook;

// Appends typed text (UTF-8) to cell `row` of `column`, the sheet's column
// `col`. Control characters and what CP932 cannot hold are skipped. Column 0
// keeps any byte; the label row keeps any character; a data cell takes only
// digits, one sign first and one point, and no double-byte character. A
// double-byte character goes in whole or not at all, within the 19 bytes.
void TypeIntoCell(StatData& column, int col, int row, std::string_view utf8);

// Takes the last character off the cell: both bytes of a double-byte one.
void BackspaceCell(StatData& column, int row);

// The same at the workbook's current cell, as a typing step of the undo
// history (joined to the keys typed into that cell just before). A key the
// cell refuses still marks the workbook modified; empty text does nothing.
void TypeAtCurrentCell(Workbook& wb, std::string_view utf8);
void BackspaceAtCurrentCell(Workbook& wb);

// Keys typed now go on into the current cell after the ones before them:
// something was typed there and no move, click or command has ended it.
bool TypingIntoCurrentCell(const Workbook& wb);

}  // namespace dalvora
