// Descriptive statistics of one column.
#pragma once
#include <string>
#include <vector>

#include "model/ResultText.h"
#include "model/ValueSums.h"
#include "stats/AnalysisInput.h"

namespace dalvora {

class Workbook;

struct DescriptiveResult {
  int Col = 0;
  std::string Label;  // the column's CP932 caption
  int Count = 0;
  double Mean = 0, Max = 0, Min = 0, Median = 0;
  double SdN = 0, Sd = 0, Sem = 0;
};

// The checks of the column; empty when it can be described.
std::string CheckDescriptive(const Workbook& wb, int col);
DescriptiveResult Describe(const ColumnValues& column);
void WriteDescriptive(ResultText& out, const DescriptiveResult& d);

// What the sheet's StatData::ValueAtRank(k) gives for ranks k = 1..n of the
// values: element k - 1, or -999 where no value has rank k (the ranks a tie
// group skips).
std::vector<double> ValuesByRank(Values v);
// The median by ranks with ties; -999 only when no rank has a value.
double ValuesMedian(Values v);

}  // namespace dalvora
