// The graph commands on the workbook: what each stores before its view shows.
#pragma once

namespace dalvora {

class Host;
class Workbook;
enum class GroupGraphKind;

void ScatterCommand(Workbook& wb, Host& host);        // cmd::Scatter
void HistogramCommand(Workbook& wb, Host& host);      // cmd::Histogram
// cmd::GroupGraphTwo (TwoGroups: X and Y), cmd::GroupGraphOneFactor (OneFactor),
// cmd::GroupGraphTwoFactor (TwoFactors).
void GroupGraphCommand(Workbook& wb, Host& host, GroupGraphKind kind);

}  // namespace dalvora
