#include "stats/Analyses.h"

namespace dalvora {
// Not built yet.
Outcome OneWayAnova(Workbook&, Host&) { return Outcome::Unavailable; }
}  // namespace dalvora
