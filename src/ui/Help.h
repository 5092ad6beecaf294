// The help window: built-in HTML pages reached by context number.
#pragma once
#include <QString>

class QWidget;

namespace dalvora {

// cmd::HelpContents, cmd::HelpOnHelp, a command id or a dialog context (200 to 260).
void ShowHelp(QWidget* parent, int context);
// The resource page of a context; the contents for a number without a page.
QString HelpPage(int context);
// The page the help window shows, empty when it is closed.
QString ShownHelpPage();
// Closes the help window when the program ends.
void CloseHelp();

}  // namespace dalvora
