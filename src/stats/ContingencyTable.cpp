#include "stats/Analyses.h"

namespace dalvora {
// Not built yet.
Outcome ChiSquareTest(Workbook&, Host&) { return Outcome::Unavailable; }
}  // namespace dalvora
