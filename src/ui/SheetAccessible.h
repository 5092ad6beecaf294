// The data sheet as a table for assistive technology: 31 columns by 301 rows,
// the labels in column 0 and row 0, the current cell focused.
#pragma once
#include "ui/GridAccessible.h"

namespace dalvora {

class SheetWindow;
class Workbook;

class SheetAccessible : public GridAccessible {
 public:
  explicit SheetAccessible(SheetWindow* sheet);

  // The words a screen reader says for a cell: 「第2列 第3行 5.18」.
  static QString SpokenCell(const Workbook& wb, int row, int column);
  // Tells the current cell, the selection and the current cell's text where
  // they changed since they were last told.
  void Notify(bool focusAnyway);
  // The same for the sheet's window, when assistive technology listens.
  static void NotifySheet(SheetWindow* sheet, bool focusAnyway);

  QString CellValue(int row, int column) const override;
  QString CellName(int row, int column) const override;
  QString ColumnHeader(int column) const override;
  QString RowHeader(int row) const override;
  QRect CellRect(int row, int column) const override;
  bool IsCurrent(int row, int column) const override;
  bool IsSelected(int row, int column) const override;
  void Press(int row, int column) override;
  QAccessibleInterface* childAt(int x, int y) const override;

  int columnCount() const override;
  int rowCount() const override;
  bool isColumnSelected(int column) const override;
  bool isRowSelected(int row) const override;

 private:
  const Workbook& Book() const;

  struct Told {
    int Col = -1, Row = -1, EndCol = -1, EndRow = -1;
    QString Text;
  } told_;
};

}  // namespace dalvora
