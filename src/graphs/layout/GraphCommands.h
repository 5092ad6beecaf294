// The graph commands on the workbook: what each stores before its view shows.
#pragma once

namespace dalvora {

class Host;
class Workbook;

void ScatterCommand(Workbook& wb, Host& host);        // cmd::Scatter
void HistogramCommand(Workbook& wb, Host& host);      // cmd::Histogram
// cmd::GroupGraphTwo (kind 0, X and Y), cmd::GroupGraphOneFactor (kind 1, one
// factor), cmd::GroupGraphTwoFactor (kind 2, two factors).
void GroupGraphCommand(Workbook& wb, Host& host, int kind);

}  // namespace dalvora
