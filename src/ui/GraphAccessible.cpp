/*
 * Tells assistive technology what a graph view is called and, while that view is the one shown,
 * what its graph says. Each request reads the workbook afresh through the view's parent
 * BackWindow, so no text is kept here that could fall behind the data.
 */
#include "ui/GraphAccessible.h"

#include "graphs/layout/FigurePlan.h"
#include "graphs/layout/GraphDescription.h"
#include "graphs/layout/GroupGraphLayout.h"
#include "model/CommandTable.h"
#include "model/Workbook.h"
#include "ui/BackWindow.h"

namespace dalvora {

GraphAccessible::GraphAccessible(QWidget* view, int command)
    : QAccessibleWidget(view, QAccessible::Chart), command_(command) {}

// A fixed command is returned as it is; for 0 the group graph's kind is looked up on each call,
// since it can change while the view lives. Without a BackWindow as direct parent the result is 0.
int GraphAccessible::Command() const {
  if (command_ != 0) return command_;
  auto* back = qobject_cast<BackWindow*>(widget()->parentWidget());
  if (!back) return 0;
  const GroupGraphKind kind = back->Book().Graphs.GroupKind;
  return kind == GroupGraphKind::TwoGroups   ? cmd::GroupGraphTwo
         : kind == GroupGraphKind::OneFactor ? cmd::GroupGraphOneFactor
                              : cmd::GroupGraphTwoFactor;
}

QString GraphAccessible::text(QAccessible::Text type) const {
  if (type != QAccessible::Name && type != QAccessible::Description) return QAccessibleWidget::text(type);
  auto* back = qobject_cast<BackWindow*>(widget()->parentWidget());
  if (!back) return {};
  Workbook& wb = back->Book();
  // A hidden view shows nothing yet; only the view shown is planned, as
  // only it is drawn.
  const int command = Command();
  const bool shown = FigureCommandOfView(wb) == command;
  if (type == QAccessible::Name) return QString::fromStdString(GraphName(command));
  if (!shown) return {};
  return QString::fromStdString(DescribeGraph(wb, command).Description);
}

}  // namespace dalvora
