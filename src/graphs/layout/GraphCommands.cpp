#include "graphs/layout/GraphCommands.h"

#include "model/Host.h"
#include "model/Workbook.h"

namespace dalvora {

// Stand-ins until the graphs are built: they only switch the view.
void ScatterCommand(Workbook& wb, Host& host) {
  wb.Graphs.SetCurveType(GraphState::kNoCurve);
  wb.Modified = true;
  wb.ShowView(host, kScatterView);
}

void HistogramCommand(Workbook& wb, Host& host) {
  wb.Modified = true;
  wb.ShowView(host, kHistogramView);
}

void GroupGraphCommand(Workbook& wb, Host& host, int kind) {
  wb.Graphs.GroupGraphKind = kind;
  wb.ShowView(host, kGroupGraphView);
}

}  // namespace dalvora
