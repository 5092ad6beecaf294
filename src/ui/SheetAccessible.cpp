/*
 * Answers a screen reader's questions about the data sheet from the live workbook, and tells it
 * when the current cell, its text or the selection has changed. The answers are read afresh; told_
 * alone keeps a copy, the state last announced, against which Notify compares. Announcements come
 * in through NotifySheet once the workbook has been changed. Press goes the other way: it moves
 * the current cell, and the sheet's redraw leads back to Notify.
 */
#include "ui/SheetAccessible.h"

#include "model/Cp932.h"
#include "model/Workbook.h"
#include "ui/SheetGeometry.h"
#include "ui/SheetWindow.h"
#include "ui/UiText.h"

namespace dalvora {

namespace {

QString ColumnWords(int column) { return column == 0 ? QStringLiteral("ラベル列") : QStringLiteral("第%1列").arg(column); }
QString RowWords(int row) { return row == 0 ? QStringLiteral("ラベル行") : QStringLiteral("第%1行").arg(row); }

}  // namespace

// What assistive technology reads first is what it is told has not changed.
SheetAccessible::SheetAccessible(SheetWindow* sheet) : GridAccessible(sheet, QStringLiteral("データ入力画面")) {
  const Workbook& wb = sheet->Book();
  told_ = {wb.CurrentCol, wb.CurrentRow, wb.SelEndCol, wb.SelEndRow, CellValue(wb.CurrentRow, wb.CurrentCol)};
}

const Workbook& SheetAccessible::Book() const { return static_cast<SheetWindow*>(widget())->Book(); }

int SheetAccessible::columnCount() const { return Workbook::kLastCol + 1; }
int SheetAccessible::rowCount() const { return Workbook::kLastRow + 1; }

QString SheetAccessible::CellValue(int row, int column) const {
  return FromCp932(Book().Columns[column].CellText(row));
}

// The position comes first and the words never end empty: a blank third row of column 2 is spoken
// as 第2列 第3行 空白.
QString SheetAccessible::SpokenCell(const Workbook& wb, int row, int column) {
  const char* text = wb.Columns[column].CellText(row);
  return ColumnWords(column) + QLatin1Char(' ') + RowWords(row) + QLatin1Char(' ') +
         (*text ? FromCp932(text) : QStringLiteral("空白"));
}

QString SheetAccessible::CellName(int row, int column) const { return SpokenCell(Book(), row, column); }

// As the header panes write them.
QString SheetAccessible::ColumnHeader(int column) const {
  return column == 0 ? QStringLiteral("ﾗﾍﾞﾙ") : QString::number(column);
}
QString SheetAccessible::RowHeader(int row) const { return row == 0 ? QStringLiteral("ﾗﾍﾞﾙ") : QString::number(row); }

// QRect takes its second corner as inclusive, while ColumnRight and RowBottom give the edge where
// the next cell begins. A column from 100 to 180 thus becomes 100 to 179, 80 pixels wide.
QRect SheetAccessible::CellRect(int row, int column) const {
  const Workbook& wb = Book();
  return QRect(QPoint(ColumnLeft(wb, column), RowTop(wb, row)),
               QPoint(ColumnRight(wb, column) - 1, RowBottom(wb, row) - 1));
}

bool SheetAccessible::IsCurrent(int row, int column) const {
  const Workbook& wb = Book();
  return column == wb.CurrentCol && row == wb.CurrentRow;
}

bool SheetAccessible::IsSelected(int row, int column) const {
  const Workbook& wb = Book();
  return column >= wb.CurrentCol && column <= wb.SelEndCol && row >= wb.CurrentRow && row <= wb.SelEndRow;
}

bool SheetAccessible::isColumnSelected(int column) const {
  const Workbook& wb = Book();
  // The selection must start in the label row as well: rows 1 to 300 of a column do not count as
  // the whole column.
  return IsSelected(0, column) && wb.SelEndRow == Workbook::kLastRow;
}

bool SheetAccessible::isRowSelected(int row) const {
  const Workbook& wb = Book();
  return IsSelected(row, 0) && wb.SelEndCol == Workbook::kLastCol;
}

// The sheet's own hit test, as a click finds its cell.
QAccessibleInterface* SheetAccessible::childAt(int x, int y) const {
  const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
  const QSize client = static_cast<SheetWindow*>(widget())->ClientSize();
  if (!QRect(QPoint(0, 0), client).contains(local)) return nullptr;  // the scroll bars
  const Workbook& wb = Book();
  const int column = ColumnAt(wb, local.x()), row = RowAt(wb, local.y());
  return Cell(row, column);
}

void SheetAccessible::Press(int row, int column) {
  auto* sheet = static_cast<SheetWindow*>(widget());
  // Book() gives a const view, hence the cast. SetCurrentCell takes the column first, Press the
  // row first.
  const_cast<Workbook&>(Book()).SetCurrentCell(column, row);
  sheet->RedrawAll();
  emit sheet->SelectionChanged();
}

void SheetAccessible::NotifySheet(SheetWindow* sheet, bool focusAnyway) {
  // With nobody listening told_ stays as it was, so the next call that gets through compares
  // against those older values.
  if (!QAccessible::isActive()) return;
  if (auto* table = dynamic_cast<SheetAccessible*>(QAccessible::queryAccessibleInterface(sheet)))
    table->Notify(focusAnyway);
}

void SheetAccessible::Notify(bool focusAnyway) {
  const Workbook& wb = Book();
  const int col = wb.CurrentCol, row = wb.CurrentRow;
  if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount()) return;
  QObject* sheet = object();
  const int index = ChildIndex(row, col);
  const bool moved = col != told_.Col || row != told_.Row;
  const QString text = CellValue(row, col);
  // A move or a forced focus sends the focus event alone; a changed text gets its own events only
  // when the cell has stayed the same.
  if (moved || focusAnyway) {
    QAccessibleEvent focus(sheet, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
  } else if (text != told_.Text) {
    // Typing and Delete change the focused cell's words where it stands.
    QAccessibleEvent name(sheet, QAccessible::NameChanged);
    name.setChild(index);
    QAccessible::updateAccessibility(&name);
    QAccessibleValueChangeEvent value(sheet, text);
    value.setChild(index);
    QAccessible::updateAccessibility(&value);
  }
  // Tested apart from the focus: stretching the selection from row 3 to row 4 leaves the current
  // cell alone but must still be reported.
  if (moved || wb.SelEndCol != told_.EndCol || wb.SelEndRow != told_.EndRow) {
    QAccessibleEvent selection(sheet, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&selection);
  }
  told_ = {col, row, wb.SelEndCol, wb.SelEndRow, text};
}

}  // namespace dalvora
