#include "stats/Analyses.h"

namespace dalvora {
// Not built yet.
Outcome RegressionLine(Workbook&, Host&) { return Outcome::Unavailable; }
Outcome RegressionCurve(Workbook&, Host&) { return Outcome::Unavailable; }
Outcome SpearmanCorrelation(Workbook&, Host&) { return Outcome::Unavailable; }
Outcome KendallCorrelation(Workbook&, Host&) { return Outcome::Unavailable; }
}  // namespace dalvora
