// Upper tails of t and F to full double precision at any positive degrees of
// freedom, whole or fractional, in the forms the comparisons read them; the
// distributions themselves are those of AccurateDistributions.h. The
// approximations of Probability.h stay wherever the digits of the older
// reports rest on them.
#pragma once

namespace dalvora {

// P(|T| > |t|), T Student's t with df > 0 degrees of freedom.
double StudentTTwoSidedExact(double df, double t);
// P(F > f), F with df1 > 0 and df2 > 0 degrees of freedom; 1 for f of 0 or less.
double FUpperTailExact(double df1, double df2, double f);

}  // namespace dalvora
