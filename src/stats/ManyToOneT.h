// The distribution behind comparisons of several treatments with one control:
// T_j = Z_j / s with correlations lambda_j lambda_l among the Z_j, s an
// independent standard deviation (or 1: the normal case).
#pragma once
#include <vector>

namespace dalvora {

// P(|T_j| < c for every j), by Dunnett's integral: a normal integral over the
// term the Z_j share inside an integral over s. Each lambda in (0, 1); df of
// 0 or less, or infinity, stands for s = 1. Deterministic, to about 1e-8.
double ManyToOneInside(double c, const std::vector<double>& lambdas, double df);
// The c with 1 - ManyToOneInside(c) = alpha (two-sided); -999 unless 0 < alpha < 1.
double ManyToOneTwoSidedPoint(double alpha, const std::vector<double>& lambdas, double df);

}  // namespace dalvora
