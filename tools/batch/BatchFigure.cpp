#include "BatchFigure.h"

#include "DrawPart.h"
#include "BatchHost.h"
#include "BatchOptions.h"
#include "graphs/layout/FigurePlan.h"
#include "graphs/layout/GraphCommands.h"
#include "graphs/layout/GroupGraphLayout.h"
#include "model/CommandTable.h"
#include "model/Workbook.h"

namespace dalvora::batch {

namespace {

// The view each graph command shows when its checks pass.
ViewMode ViewOf(int command) {
  switch (command) {
    case cmd::Scatter: return ViewMode::Scatter;
    case cmd::Histogram: return ViewMode::Histogram;
    default: return ViewMode::GroupGraph;
  }
}

void RunGraphCommand(int command, Workbook& wb, BatchHost& host) {
  switch (command) {
    case cmd::Scatter: ScatterCommand(wb, host); break;
    case cmd::Histogram: HistogramCommand(wb, host); break;
    case cmd::GroupGraphTwo: GroupGraphCommand(wb, host, GroupGraphKind::TwoGroups); break;
    case cmd::GroupGraphOneFactor: GroupGraphCommand(wb, host, GroupGraphKind::OneFactor); break;
    case cmd::GroupGraphTwoFactor: GroupGraphCommand(wb, host, GroupGraphKind::TwoFactors); break;
    default: break;
  }
}

}  // namespace

int RunFigure(const BatchOptions& o, Workbook& wb, BatchHost& host, std::ostream& err) {
  const int command = *o.Figure;
  wb.View = ViewMode::Sheet;
  RunGraphCommand(command, wb, host);
  if (wb.View != ViewOf(command)) return 1;  // the command said why
  if (command == cmd::Scatter && o.FigureCurve) wb.Graphs.SetCurveType(*o.FigureCurve);

  FigureSettings settings;
  if (o.Size) {
    settings.WidthMm = o.Size->first;
    settings.HeightMm = o.Size->second;
  }
  if (o.Dpi) settings.Dpi = *o.Dpi;
  const FigurePlan plan = PlanFigure(wb, command, settings);
  if (!plan.Message.empty()) host.Tell(plan.Message);
  if (!plan.Ok) return 1;

  std::string reason;
  const DrawPart* part = LoadDrawPart(reason);
  if (!part || !part->WriteFigure(plan, settings, *o.Out, reason)) {
    err << "dalvora-batch: " << reason << '\n';
    return 1;
  }
  return 0;
}

}  // namespace dalvora::batch
