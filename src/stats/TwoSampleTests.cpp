#include "stats/Analyses.h"

namespace dalvora {
// Not built yet.
Outcome EqualVarianceFTest(Workbook&, Host&) { return Outcome::Unavailable; }
Outcome PairedTTest(Workbook&, Host&) { return Outcome::Unavailable; }
Outcome UnpairedTTest(Workbook&, Host&) { return Outcome::Unavailable; }
}  // namespace dalvora
