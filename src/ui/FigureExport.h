// The figure of the graph view shown: saved as a file (ｸﾞﾗﾌ → 図として保存)
// and offered as SVG with Copy.
#pragma once

class QMimeData;
class QWidget;

namespace dalvora {

class Host;
class Workbook;

// The file dialog (SVG, PDF, PNG), the options, then the file; the graph's
// message instead when the figure cannot be drawn.
void SaveFigureCommand(QWidget* parent, Workbook& wb, Host& host);

// Adds image/svg+xml of the view's figure, in the last options chosen.
void AddFigureSvg(QMimeData& data, Workbook& wb);

}  // namespace dalvora
