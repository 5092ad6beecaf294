#include "BatchFigure.h"

#include "BatchGui.h"
#include "BatchHost.h"
#include "BatchOptions.h"
#include "graphs/figure/FigureFile.h"
#include "graphs/layout/FigurePlan.h"
#include "graphs/layout/GraphCommands.h"
#include "graphs/layout/GroupGraphLayout.h"
#include "io/SafeFile.h"
#include "model/Workbook.h"

namespace dalvora::batch {

namespace {

// The view each graph command shows when its checks pass.
int ViewOf(int command) {
  switch (command) {
    case 103: return kScatterView;
    case 127: return kHistogramView;
    default: return kGroupGraphView;
  }
}

void RunGraphCommand(int command, Workbook& wb, BatchHost& host) {
  switch (command) {
    case 103: ScatterCommand(wb, host); break;
    case 127: HistogramCommand(wb, host); break;
    case 128: GroupGraphCommand(wb, host, kTwoGroups); break;
    case 126: GroupGraphCommand(wb, host, kOneFactor); break;
    case 129: GroupGraphCommand(wb, host, kTwoFactors); break;
    default: break;
  }
}

}  // namespace

int RunFigure(const BatchOptions& o, Workbook& wb, BatchHost& host, std::ostream& err) {
  const int command = *o.Figure;
  wb.ViewMode = kSheetView;
  RunGraphCommand(command, wb, host);
  if (wb.ViewMode != ViewOf(command)) return 1;  // the command said why
  if (command == 103 && o.FigureCurve) wb.Graphs.SetCurveType(*o.FigureCurve);

  FigureSettings settings;
  if (o.Size) {
    settings.WidthMm = o.Size->first;
    settings.HeightMm = o.Size->second;
  }
  if (o.Dpi) settings.Dpi = *o.Dpi;
  const FigurePlan plan = PlanFigure(wb, command, settings);
  if (!plan.Message.empty()) host.Tell(plan.Message);
  if (!plan.Ok) return 1;

  const QString path = QString::fromLocal8Bit(o.Out->c_str());
  const std::optional<FigureFormat> format = FigureFormatOf(path);
  if (!format) return 1;  // the options were checked for this
  if (*format == FigureFormat::Png) {
    const QSize pixels = FigurePixelSize(settings);
    if (static_cast<qint64>(pixels.width()) * pixels.height() > kMaxPngPixels) {
      err << "dalvora-batch: a PNG of " << pixels.width() << " x " << pixels.height()
          << " pixels is too large; make --size or --dpi smaller\n";
      return 1;
    }
  }

  EnsureGuiApplication();  // fonts and painting need one
  const QByteArray bytes = FigureBytes(plan, settings, *format);
  // Written under the name as given, byte for byte: a name that is no valid
  // UTF-8 would not come back whole from the QString.
  std::string reason = bytes.isEmpty() ? std::string("the figure could not be drawn") : std::string();
  if (reason.empty() &&
      WriteFileAtomically(*o.Out, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), reason))
    return 0;
  err << "dalvora-batch: cannot write " << *o.Out << ": " << reason << '\n';
  return 1;
}

}  // namespace dalvora::batch
