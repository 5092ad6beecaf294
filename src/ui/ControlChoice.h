// The drop-down of the control group, shared by the one-way dialog and the
// control dialog of Steel's method.
#pragma once
#include <QString>
#include <vector>

class QComboBox;

namespace dalvora {

class Workbook;

struct ControlEntry {
  int Column = 0;
  QString Text;  // 「第N列 名前」
};

// The given columns with their captions, in the order given.
std::vector<ControlEntry> ControlEntries(const Workbook& wb, const std::vector<int>& columns);
// The flagged group columns with their captions.
std::vector<ControlEntry> FlaggedControlEntries(const Workbook& wb);
// Fills the box and chooses the entry of `column`, or the first when none is.
void FillControlBox(QComboBox& box, const std::vector<ControlEntry>& entries, int column);
// The column of the chosen entry; 0 when the box is empty.
int ChosenControl(const QComboBox& box);

}  // namespace dalvora
