/*
 * Builds the list of control group columns and keeps each column number as item data in the combo
 * box, so that the choice is read back from there and not from the text.
 */
#include "ui/ControlChoice.h"

#include <QComboBox>

#include "model/Cp932.h"
#include "model/Workbook.h"

namespace dalvora {

std::vector<ControlEntry> ControlEntries(const Workbook& wb, const std::vector<int>& columns) {
  std::vector<ControlEntry> entries;
  for (int c : columns) {
    QString text = QStringLiteral("第%1列").arg(c);
    // A column without a caption shows its number alone, without a dangling space.
    const QString caption = QString::fromStdString(Cp932ToUtf8(wb.Columns[c].CellText(0)));
    if (!caption.isEmpty()) text += QLatin1Char(' ') + caption;
    entries.push_back({c, text});
  }
  return entries;
}

std::vector<ControlEntry> FlaggedControlEntries(const Workbook& wb) {
  std::vector<int> columns;
  // Counting starts at 1, so the 0 that ChosenControl returns for an empty box is never a flagged
  // column.
  for (int c = 1; c <= Workbook::kLastCol; ++c)
    if (wb.GroupFlags[c]) columns.push_back(c);
  return ControlEntries(wb, columns);
}

// When several entries share the column, the last one is chosen; an empty list just leaves the box
// cleared.
void FillControlBox(QComboBox& box, const std::vector<ControlEntry>& entries, int column) {
  box.clear();
  int chosen = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    box.addItem(entries[i].Text, entries[i].Column);
    if (entries[i].Column == column) chosen = static_cast<int>(i);
  }
  if (!entries.empty()) box.setCurrentIndex(chosen);
}

int ChosenControl(const QComboBox& box) { return box.count() == 0 ? 0 : box.currentData().toInt(); }

}  // namespace dalvora
