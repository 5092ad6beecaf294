// Printing of the view shown.
#pragma once

class QWidget;

namespace dalvora {

class BackWindow;

// Command 131: the print dialog, then the pages of the view shown. False
// when nothing was printed.
bool PrintCurrentView(QWidget* parent, BackWindow& back);

}  // namespace dalvora
