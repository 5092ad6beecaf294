// Builds workbooks for tests: Sheet({{"label", "1", "2"}, {"B", "4"}}) puts
// each list into columns 1, 2, ... with the first text as the label (row 0).
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "model/Workbook.h"

namespace dalvora::test {

using ColumnTexts = std::vector<std::string>;  // UTF-8; converted to CP932

// Column c + 1 gets columns[c]: element 0 is the label, element r row r.
std::unique_ptr<Workbook> Sheet(const std::vector<ColumnTexts>& columns);
// Sets one cell from UTF-8 text.
void SetCell(Workbook& wb, int col, int row, const std::string& utf8);
// Puts values into rows 1.. of column col (label left alone).
void SetColumn(Workbook& wb, int col, const std::vector<double>& values);
// X in column 1 and Y in column 2 (the default X and Y), with their labels.
std::unique_ptr<Workbook> XYSheet(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::string& xLabel = "X", const std::string& yLabel = "Y");

}  // namespace dalvora::test
