// A grid painted by one widget, told to assistive technology as a table of
// cells with column and row headers; the sheet and the two-factor grid.
#pragma once
#include <QAccessibleWidget>
#include <QHash>

namespace dalvora {

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  GridAccessible(QWidget* widget, const QString& name);
  ~GridAccessible() override;

  // What the grid shows; rows and columns count from 0.
  virtual QString CellValue(int row, int column) const = 0;
  virtual QString CellName(int row, int column) const = 0;
  virtual QString ColumnHeader(int column) const = 0;
  virtual QString RowHeader(int row) const = 0;
  // In the widget's own pixels.
  virtual QRect CellRect(int row, int column) const = 0;
  virtual bool IsCurrent(int, int) const { return false; }
  virtual bool IsSelected(int, int) const { return false; }
  // Does what a click on the cell does.
  virtual void Press(int, int) {}

  int ChildIndex(int row, int column) const { return row * columnCount() + column; }
  // The cell's interface, made once and kept while the grid lives.
  QAccessibleInterface* Cell(int row, int column) const;
  QAccessibleInterface* HeaderCell(bool columnHeader, int index) const;

  // QAccessibleInterface
  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::Role role() const override { return QAccessible::Table; }
  QString text(QAccessible::Text type) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int column) const override { return ColumnHeader(column); }
  QString rowDescription(int row) const override { return RowHeader(row); }
  int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  QList<int> selectedColumns() const override;
  QList<int> selectedRows() const override;
  bool isColumnSelected(int column) const override;
  bool isRowSelected(int row) const override;
  // The selection belongs to the keyboard and the mouse.
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  QString name_;
  mutable QHash<int, QAccessible::Id> cells_;    // by child index
  mutable QHash<int, QAccessible::Id> headers_;  // columns >= 0, rows < 0
};

}  // namespace dalvora
