// The help window: built-in HTML pages reached by context number.
#pragma once

class QWidget;

namespace dalvora {

// Contents 2001, help on help 2002, a command id or a dialog context (200 to 260).
void ShowHelp(QWidget* parent, int context);

}  // namespace dalvora
