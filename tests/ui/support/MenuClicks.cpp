/*
 * Finds the menu of the menu bar that holds a command, pops it up over the frame and clicks the
 * item where it is drawn.
 */
#include "MenuClicks.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "ui/SDIDecFrame.h"

namespace dalvora::uitest {

QMenu* MenuOf(SDIDecFrame& frame, int id) {
  for (QAction* top : frame.menuBar()->actions())
    if (top->menu() && top->menu()->actions().contains(frame.Action(id))) return top->menu();
  return nullptr;
}

bool ClickMenuItem(SDIDecFrame& frame, int id) {
  QMenu* menu = MenuOf(frame, id);
  if (!menu) return false;
  menu->popup(frame.mapToGlobal(QPoint(10, 10)));
  if (!QTest::qWaitForWindowExposed(menu)) return false;
  // Read before the click, because running the command may change whether it is enabled.
  const bool enabled = frame.Action(id)->isEnabled();
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(frame.Action(id)).center());
  if (menu->isVisible()) menu->close();
  return enabled;
}

}  // namespace dalvora::uitest
