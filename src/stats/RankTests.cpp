#include "stats/Analyses.h"

namespace dalvora {
// Not built yet.
Outcome WilcoxonTest(Workbook&, Host&) { return Outcome::Unavailable; }
Outcome MannWhitneyTest(Workbook&, Host&) { return Outcome::Unavailable; }
Outcome KruskalWallisTest(Workbook&, Host&) { return Outcome::Unavailable; }
Outcome FriedmanTest(Workbook&, Host&) { return Outcome::Unavailable; }
}  // namespace dalvora
