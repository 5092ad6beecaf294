// Thompson's and the Grubbs-Smirnov rejection tests of a column's extremes.
#pragma once
#include <string>

#include "model/ResultText.h"
#include "model/ValueSums.h"
#include "stats/AnalysisInput.h"

namespace dalvora {

class Workbook;

// Grubbs-Smirnov critical values at 5 % and 1 % for n values; -999 for n
// below 3 or above 1000. Between the tabulated n above 50, the next larger
// entry applies.
double GrubbsCritical5(int n);
double GrubbsCritical1(int n);

struct OutlierResult {
  int Col = 0;
  std::string Label;  // the column's CP932 caption
  int N = 0;
  double Max = 0.0, Min = 0.0;
  int MaxRow = 1, MinRow = 1;
  double MaxStatistic = 0.0, MinStatistic = 0.0;
  double Crit5 = 0.0, Crit1 = 0.0;
};

// Both need n >= 3 and values that are not all equal; Thompson also needs
// n - 1 - tau^2 > 0 for both extremes (ThompsonDefined).
// The column as GatherColumn gathers it, with the rows of its values.
OutlierResult ComputeGrubbsSmirnov(const ColumnValues& column);
bool ThompsonDefined(Values v);
bool ThompsonDefined(const Workbook& wb, int col);  // of the column's values
OutlierResult ComputeThompson(const ColumnValues& column);
// The checks both tests make first; empty when the column passes.
std::string CheckOutlierColumn(const Workbook& wb, int col);
void WriteGrubbsSmirnov(ResultText& out, const OutlierResult& res);
void WriteThompson(ResultText& out, const OutlierResult& res);

}  // namespace dalvora
