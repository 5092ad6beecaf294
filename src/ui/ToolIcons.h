// The tool-bar pictures and the program icon, drawn at start-up.
#pragma once
#include <QIcon>

namespace dalvora {

// The picture of a tool-bar command (new, open, save, cut, copy, paste, undo,
// redo, help contents).
QIcon ToolIcon(int commandId);
QIcon ProgramIcon();

}  // namespace dalvora
