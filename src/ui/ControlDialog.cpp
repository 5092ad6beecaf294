/*
 * Lays out the drop-down for the control group with its buttons and runs it modally, handing the
 * chosen column back through a reference.
 */
#include "ui/ControlDialog.h"

#include <QComboBox>
#include <QLabel>

namespace dalvora {

ControlDialog::ControlDialog(QWidget* parent, const std::vector<ControlEntry>& groups, int column)
    : DialogCommon(parent, QStringLiteral("Steelの方法"), 200, 58, kHelp) {
  auto* label = new QLabel(QStringLiteral("対照："), this);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Place(label, 14, 13, 30, 12);
  control_ = new QComboBox(this);
  control_->setObjectName(QStringLiteral("control"));
  label->setBuddy(control_);
  Place(control_, 44, 11, 140, 14);
  FillControlBox(*control_, groups, column);
  AddOkCancelHelp(12, 72, 132, 36);
}

int ControlDialog::Chosen() const { return ChosenControl(*control_); }

bool RunControlDialog(QWidget* parent, const std::vector<ControlEntry>& groups, int& column) {
  ControlDialog dialog(parent, groups, column);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Written only after OK, so cancelling keeps the caller's column; with no groups to choose from,
  // OK stores 0.
  column = dialog.Chosen();
  return true;
}

}  // namespace dalvora
