// The clipboard of the views: the sheet's cells as text, the results as text
// and HTML, a graph's figure as SVG beside a bitmap.
#pragma once
#include <functional>

class QImage;

namespace dalvora {

class Host;
class Workbook;

bool ClipboardHasText();

// Copy in the view shown. A graph whose figure cannot be drawn goes on as
// the picture of the view (`viewPicture`); the two-factor setting has
// nothing to copy.
void CopyView(Workbook& wb, const std::function<QImage()>& viewPicture);
// The sheet's selection onto the clipboard as text, its cells cleared.
void CutCells(Workbook& wb, Host& host);
// The clipboard's text into the sheet from the current cell.
void PasteCells(Workbook& wb, Host& host);

}  // namespace dalvora
