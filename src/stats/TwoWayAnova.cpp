#include "stats/Analyses.h"

namespace dalvora {
// Not built yet.
Outcome TwoWayAnovaNoRep(Workbook&, Host&) { return Outcome::Unavailable; }
Outcome TwoWayAnovaRep(Workbook&, Host&) { return Outcome::Unavailable; }
}  // namespace dalvora
