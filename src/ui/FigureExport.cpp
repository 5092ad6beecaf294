#include "ui/FigureExport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>

#include "graphs/figure/FigureFile.h"
#include "graphs/layout/FigurePlan.h"
#include "model/Host.h"
#include "model/Numbers.h"
#include "ui/FigureDialog.h"

namespace dalvora {

namespace {

// The choices of the last figure, kept for the run as the option dialogs keep theirs.
FigureSettings& Kept() {
  static FigureSettings settings;
  return settings;
}

QString& LastFile() {
  static QString file;
  return file;
}

const QString kSvgFilter = QStringLiteral("SVG (*.svg)");
const QString kPdfFilter = QStringLiteral("PDF (*.pdf)");
const QString kPngFilter = QStringLiteral("PNG (*.png)");

// The name chosen, with the extension of the chosen type when it has none of
// the three; `extended` says so, since the dialog only checked the bare name.
QString ChooseFigureFile(QWidget* parent, bool& extended) {
  QFileDialog dialog(parent, QStringLiteral("図として保存"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({kSvgFilter, kPdfFilter, kPngFilter});
  if (!LastFile().isEmpty()) {
    const std::optional<FigureFormat> last = FigureFormatOf(LastFile());
    dialog.selectNameFilter(last == FigureFormat::Pdf ? kPdfFilter : last == FigureFormat::Png ? kPngFilter : kSvgFilter);
    dialog.selectFile(LastFile());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  QString path = dialog.selectedFiles().first();
  extended = !FigureFormatOf(path);
  if (extended) {
    const QString filter = dialog.selectedNameFilter();
    path += filter == kPdfFilter ? QStringLiteral(".pdf") : filter == kPngFilter ? QStringLiteral(".png") : QStringLiteral(".svg");
  }
  return path;
}

}  // namespace

void SaveFigureCommand(QWidget* parent, Workbook& wb, Host& host) {
  const int command = FigureCommandOfView(wb);
  if (command == 0) return;
  // The graph's own message comes before any question, as when it is drawn.
  const FigurePlan check = PlanFigure(wb, command, Kept());
  if (!check.Message.empty()) host.Tell(check.Message);
  if (!check.Ok) return;

  bool extended = false;
  const QString path = ChooseFigureFile(parent, extended);
  if (path.isEmpty()) return;
  if (extended && QFileInfo::exists(path) &&
      host.Ask(Format("ファイル「%s」は既にあります。上書きしますか。", path.toUtf8().constData()), "Dalvora",
               Buttons::OkCancel) != Answer::Ok)
    return;
  const FigureFormat format = *FigureFormatOf(path);
  FigureDialog options(parent, Kept(), format == FigureFormat::Png);
  // Text too large for the size is refused with its reason, and the dialog
  // comes back with the choices as they were made.
  for (;;) {
    if (options.exec() != QDialog::Accepted) return;
    FigureSettings chosen = Kept();
    options.Store(chosen);
    const std::string refusal = FigureSettingsRefusal(chosen);
    if (refusal.empty()) break;
    host.Tell(refusal);
  }
  options.Store(Kept());
  LastFile() = path;

  const FigurePlan plan = PlanFigure(wb, command, Kept());
  QString error;
  if (!plan.Ok || !WriteFigure(plan, Kept(), path, format, &error))
    host.Tell(Format("図をファイル「%s」に保存できませんでした。\n%s", path.toUtf8().constData(), error.toUtf8().constData()));
}

void AddFigureSvg(QMimeData& data, Workbook& wb) {
  const int command = FigureCommandOfView(wb);
  if (command == 0) return;
  const FigurePlan plan = PlanFigure(wb, command, Kept());
  if (!plan.Ok) return;  // the view has told its message already
  const QByteArray svg = FigureBytes(plan, Kept(), FigureFormat::Svg);
  if (!svg.isEmpty()) data.setData(QStringLiteral("image/svg+xml"), svg);
}

}  // namespace dalvora
