// Descriptive statistics of one column.
#pragma once
#include <string>

#include "model/ResultText.h"

namespace dalvora {

class Workbook;
class StatData;

struct DescriptiveResult {
  int Col = 0;
  std::string Label;  // the column's CP932 caption
  int Count = 0;
  double Mean = 0, Max = 0, Min = 0, Median = 0;
  double SdN = 0, Sd = 0, Sem = 0;
};

// The checks of the column; empty when it can be described.
std::string CheckDescriptive(const Workbook& wb, int col);
DescriptiveResult Describe(const Workbook& wb, int col);
void WriteDescriptive(ResultText& out, const DescriptiveResult& d);

// The median by ranks with ties; -999 only when no rank has a value.
double ColumnMedian(const StatData& column, int count);

}  // namespace dalvora
