// Descriptive statistics of one column.
#pragma once

namespace dalvora {

class Workbook;
class StatData;

struct DescriptiveResult {
  int Count = 0;
  double Mean = 0, Max = 0, Min = 0, Median = 0;
  double SdN = 0, Sd = 0, Sem = 0;
};

DescriptiveResult Describe(const Workbook& wb, int col);

// The median by ranks with ties; -999 only when no rank has a value.
double ColumnMedian(const StatData& column, int count);

}  // namespace dalvora
