// The tool-bar pictures and the program icon, drawn at start-up.
#pragma once
#include <QIcon>

namespace dalvora {

// The picture of a tool-bar command (24331, 24332, 24333, 24322, 24323, 24324, 24325, 24326, 2001).
QIcon ToolIcon(int commandId);
QIcon ProgramIcon();

}  // namespace dalvora
