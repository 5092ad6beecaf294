// Sums over a column's values gathered in row order, formed exactly as the
// workbook's column aggregates form them, so that a computation on gathered
// values prints the digits the reports have always had.
#pragma once
#include <span>

#include "model/CentredSums.h"

namespace dalvora {

using Values = std::span<const double>;

double ValuesSum(Values v);
double ValuesPowerSum(Values v, int power);
double ValuesMean(Values v);  // 0 for no values
CentredSums ValuesCentred(Values v);
// S2 - S1 * S1 / n, for well-conditioned values.
double ValuesOnePassSquares(Values v);
// Divided by n and by n - 1; 0 for too few values. Well-conditioned values
// keep the one-pass form, others the squares about the mean.
double ValuesSdN(Values v);
double ValuesSd(Values v);
double ValuesMax(Values v);  // 0 for no values
double ValuesMin(Values v);

}  // namespace dalvora
