// ControlDialog, the choice of the control group before Steel's method.
#pragma once
#include <vector>

#include "model/CommandTable.h"
#include "ui/ControlChoice.h"
#include "ui/DialogCommon.h"

class QComboBox;

namespace dalvora {

class ControlDialog : public DialogCommon {
  Q_OBJECT
 public:
  static constexpr int kHelp = cmd::Steel;  // the page of the menu command

  // column: the entry chosen at first (the first entry when it is not among them).
  ControlDialog(QWidget* parent, const std::vector<ControlEntry>& groups, int column);
  int Chosen() const;

 private:
  QComboBox* control_;
};

// OK stores the choice in column; false on キャンセル.
bool RunControlDialog(QWidget* parent, const std::vector<ControlEntry>& groups, int& column);

}  // namespace dalvora
