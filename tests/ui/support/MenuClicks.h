// Menu commands chosen as a user does: the menu opened, the item clicked.
#pragma once

class QMenu;

namespace dalvora {
class SDIDecFrame;
}

namespace dalvora::uitest {

// The menu of the menu bar that holds the command; nullptr when none does.
QMenu* MenuOf(SDIDecFrame& frame, int id);
// Opens the menu that holds the command (its rules are asked as it opens) and
// clicks the item with the mouse; false when there is no such item or it was
// disabled.
bool ClickMenuItem(SDIDecFrame& frame, int id);

}  // namespace dalvora::uitest
