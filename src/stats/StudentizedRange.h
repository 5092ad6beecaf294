// Upper points of the studentized range: the 5 % and 1 % tables Tukey's method
// reads, and the distribution itself for more means than the tables hold.
#pragma once

namespace dalvora {

// Upper alpha point from the tables (alpha 0.05 or 0.01). k = 7 reads the
// k = 6 column and k = 9 the k = 8 column; a df between rows reads the next
// larger row, a df above 120 or of 0 or less the infinity row. -999 for k
// outside 2 to 10 or another alpha.
double StudentizedRangeTable(double alpha, int k, int df);

// P(Q > q) for the range of k standard normal values divided by an
// independent standard deviation with df degrees of freedom (df of 0 or less
// stands for infinity), by numerical integration.
double StudentizedRangeUpperTail(double q, int k, int df);
// The same at any df from 1 up, whole or fractional (Welch's), to about 1e-8;
// infinity (or 0 or less) stands for the normal. -999 for k below 2.
double StudentizedRangeUpperTailFractional(double q, int k, double df);
// The q with StudentizedRangeUpperTail(q, k, df) = alpha; -999 unless
// k >= 2 and 0 < alpha < 1.
double StudentizedRangeUpperPoint(double alpha, int k, int df);

// Whether the tables hold exactly k means and df degrees of freedom (the
// infinity row stands for no finite df).
bool StudentizedRangeTabulated(int k, int df);

// What Tukey's method uses: the table's entry where it holds exactly k and df,
// the distribution's upper point at the actual k and df everywhere else. A df
// of 0 or less reads the infinity row up to 10 means.
double TukeyCriticalValue(double alpha, int k, int df);
// The same computed every time, past the stored points that TukeyCriticalValue
// reads for 2 to 10 means and df 1 to 300 at 5 % and 1 %: what those points
// were made from and are checked against.
double TukeyCriticalValueComputed(double alpha, int k, int df);

}  // namespace dalvora
