/*
 * Formats a variance table row from `lead`, which must consume ss, df, ms and f in that order,
 * then ends it with the mark and p.
 */
#include "stats/AnovaShared.h"

#include "model/Report.h"

namespace dalvora {

void AnovaSourceLine(ResultText& out, const char* lead, double ss, int df, double ms, double f, double p) {
  ReportLine(out, lead, ss, df, ms, f);
  ReportLine(out, "%s\t%s\r\n", Mark(p), PText(p).c_str());
}

}  // namespace dalvora
