#include "stats/Analyses.h"

namespace dalvora {
// Not built yet.
Outcome RandomNumberTable(Workbook&, Host&) { return Outcome::Unavailable; }
}  // namespace dalvora
