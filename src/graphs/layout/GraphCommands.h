// The graph commands on the workbook: what each stores before its view shows.
#pragma once

namespace dalvora {

class Host;
class Workbook;

void ScatterCommand(Workbook& wb, Host& host);        // 103
void HistogramCommand(Workbook& wb, Host& host);      // 127
// 128 (kind 0, X and Y), 126 (kind 1, one factor), 129 (kind 2, two factors).
void GroupGraphCommand(Workbook& wb, Host& host, int kind);

}  // namespace dalvora
