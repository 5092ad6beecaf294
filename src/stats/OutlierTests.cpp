#include "stats/Analyses.h"

namespace dalvora {
// Not built yet.
Outcome ThompsonTest(Workbook&, Host&) { return Outcome::Unavailable; }
Outcome GrubbsSmirnovTest(Workbook&, Host&) { return Outcome::Unavailable; }
}  // namespace dalvora
