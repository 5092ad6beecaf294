/*
 * Fills new workbooks from lists of texts or numbers, passing every value through SetText, so
 * numbers arrive as text just as labels do.
 */
#include "Sheet.h"

#include "model/Cp932.h"
#include "model/Numbers.h"

namespace dalvora::test {

void SetCell(Workbook& wb, int col, int row, const std::string& utf8) {
  wb.Columns[col].SetText(row, Sj(utf8).c_str());
}

std::unique_ptr<Workbook> Sheet(const std::vector<ColumnTexts>& columns) {
  auto wb = std::make_unique<Workbook>();
  // Columns start at 1 but rows at 0, so only the column index is shifted.
  for (size_t c = 0; c < columns.size(); ++c)
    for (size_t r = 0; r < columns[c].size(); ++r)
      SetCell(*wb, static_cast<int>(c) + 1, static_cast<int>(r), columns[c][r]);
  return wb;
}

void SetColumn(Workbook& wb, int col, const std::vector<double>& values) {
  // Ten significant digits write 10.1 as "10.1" and leave out the binary remainder that 17 digits
  // would show.
  for (size_t i = 0; i < values.size(); ++i)
    wb.Columns[col].SetText(static_cast<int>(i) + 1, Format("%.10g", values[i]).c_str());
}

std::unique_ptr<Workbook> XYSheet(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::string& xLabel, const std::string& yLabel) {
  auto wb = std::make_unique<Workbook>();
  SetCell(*wb, 1, 0, xLabel);
  SetCell(*wb, 2, 0, yLabel);
  SetColumn(*wb, 1, x);
  SetColumn(*wb, 2, y);
  return wb;
}

}  // namespace dalvora::test
