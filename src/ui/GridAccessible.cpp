/*
 * Presents a grid painted by a single widget as a table whose cells a screen reader can walk. A
 * derived class supplies the texts, rectangles and selection, while an interface for a cell or
 * header is built on first request, registered with QAccessible and remembered by its id. Lookups
 * by child index, screen position or row and column all end in Cell, and the cell passes questions
 * about its content back to the grid. Cells hold a plain pointer to their grid, so the grid
 * deletes them in its destructor.
 */
#include "ui/GridAccessible.h"

#include <QPointer>
#include <QWidget>

namespace dalvora {

namespace {

// One cell of a grid, or one of its headers (row or column -1). Cells are no
// objects of their own: the grid answers for them.
class GridCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
 public:
  GridCellAccessible(GridAccessible* grid, QWidget* widget, int row, int column)
      : grid_(grid), widget_(widget), row_(row), column_(column) {}

  bool IsHeader() const { return row_ < 0 || column_ < 0; }

  // The QPointer turns null when the widget is destroyed; text, rect, state and doAction test this
  // before they ask the grid for anything.
  bool isValid() const override { return !widget_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return grid_->window(); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return grid_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}

  // A header has a name and nothing else. Its row or column is -1, so it must be sorted out before
  // CellName or CellValue is asked with that number.
  QString text(QAccessible::Text type) const override {
    if (!isValid()) return {};
    if (row_ < 0) return type == QAccessible::Name ? grid_->ColumnHeader(column_) : QString();
    if (column_ < 0) return type == QAccessible::Name ? grid_->RowHeader(row_) : QString();
    switch (type) {
      case QAccessible::Name: return grid_->CellName(row_, column_);
      case QAccessible::Value: return grid_->CellValue(row_, column_);
      default: return {};
    }
  }

  QRect rect() const override {
    if (!isValid() || IsHeader()) return {};
    const QRect r = grid_->CellRect(row_, column_);
    // CellRect is in the widget's pixels but accessibility wants screen coordinates, so the corner
    // is mapped and the size kept.
    return QRect(widget_->mapToGlobal(r.topLeft()), r.size());
  }

  QAccessible::Role role() const override {
    if (row_ < 0) return QAccessible::ColumnHeader;
    if (column_ < 0) return QAccessible::RowHeader;
    return QAccessible::Cell;
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid() || IsHeader()) return s;
    s.selectable = true;
    s.focusable = true;
    s.selected = grid_->IsSelected(row_, column_);
    s.focused = grid_->IsCurrent(row_, column_);
    const QRect r = grid_->CellRect(row_, column_);
    // A cell scrolled out of the widget still exists for the reader and keeps its selected and
    // focused flags; it is only marked as not visible.
    if (!widget_->isVisible() || !r.intersects(widget_->rect())) {
      s.invisible = true;
      s.offscreen = true;
    }
    return s;
  }

  // The result travels as a void pointer, so the cast to the exact base must happen here: with
  // several bases each one has its own address inside the object. Headers offer neither interface,
  // which keeps their -1 out of the cell and action methods when callers go through this cast.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface && !IsHeader()) return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface && !IsHeader()) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // QAccessibleTableCellInterface
  bool isSelected() const override { return grid_->IsSelected(row_, column_); }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  // Each cell has one header per direction, shared by all cells of its column or row through the
  // grid's header table.
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {grid_->HeaderCell(true, column_)}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {grid_->HeaderCell(false, row_)}; }
  QAccessibleInterface* table() const override { return grid_; }

  // QAccessibleActionInterface
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    // Press is the single action offered; another name does nothing.
    if (name == pressAction() && isValid()) grid_->Press(row_, column_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  GridAccessible* grid_;
  QPointer<QWidget> widget_;
  int row_, column_;
};

}  // namespace

GridAccessible::GridAccessible(QWidget* widget, const QString& name)
    : QAccessibleWidget(widget, QAccessible::Table), name_(name) {}

// The cells have no QObject whose end would make QAccessible drop them, so they are removed by id
// here, while the grid they point to still exists.
GridAccessible::~GridAccessible() {
  for (const QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
  for (const QAccessible::Id id : std::as_const(headers_)) QAccessible::deleteAccessibleInterface(id);
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString GridAccessible::text(QAccessible::Text type) const {
  if (type == QAccessible::Name) return name_;
  return QAccessibleWidget::text(type);
}

QAccessibleInterface* GridAccessible::Cell(int row, int column) const {
  // Table coordinates come from outside, so a position beyond the grid gives null before anything
  // is created.
  if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
  const int index = ChildIndex(row, column);
  if (const auto it = cells_.constFind(index); it != cells_.constEnd()) return QAccessible::accessibleInterface(*it);
  // The lookups are const in Qt's interface but the cell needs a grid it can call Press on, hence
  // the const_cast; the id tables are mutable for the same reason of filling them on demand.
  auto* cell = new GridCellAccessible(const_cast<GridAccessible*>(this), widget(), row, column);
  cells_.insert(index, QAccessible::registerAccessibleInterface(cell));
  return cell;
}

QAccessibleInterface* GridAccessible::HeaderCell(bool columnHeader, int index) const {
  // Columns and rows share one table: column 2 has key 2, row 0 has key -1 and row 2 has key -3.
  // The shift by one keeps row 0 apart from column 0.
  const int key = columnHeader ? index : -1 - index;
  if (const auto it = headers_.constFind(key); it != headers_.constEnd()) return QAccessible::accessibleInterface(*it);
  auto* cell = new GridCellAccessible(const_cast<GridAccessible*>(this), widget(), columnHeader ? -1 : index,
                                      columnHeader ? index : -1);
  headers_.insert(key, QAccessible::registerAccessibleInterface(cell));
  return cell;
}

int GridAccessible::childCount() const { return rowCount() * columnCount(); }

QAccessibleInterface* GridAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  // The reverse of ChildIndex: with 5 columns, index 13 is row 2, column 3. The range check above
  // also stops a grid without columns before the division.
  return Cell(index / columnCount(), index % columnCount());
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
  // A header has this grid as parent too, but it gives no cell interface and so ends at the second
  // test with -1, as headers are not among the children counted.
  if (!child || child->parent() != this) return -1;
  const QAccessibleTableCellInterface* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
  if (!cell) return -1;
  return ChildIndex(cell->rowIndex(), cell->columnIndex());
}

// The point is in screen coordinates. Cells are tried row by row and the first whose rectangle
// holds it wins; over a header or outside the cells the result is null.
QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
  const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (CellRect(r, c).contains(local)) return Cell(r, c);
  return nullptr;
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const { return Cell(row, column); }

// Counting goes through selectedCells, so it also creates the interfaces of the selected cells.
int GridAccessible::selectedCellCount() const { return static_cast<int>(selectedCells().size()); }

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
  QList<QAccessibleInterface*> cells;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (IsSelected(r, c)) cells << Cell(r, c);
  return cells;
}

QList<int> GridAccessible::selectedColumns() const {
  QList<int> columns;
  for (int c = 0; c < columnCount(); ++c)
    if (isColumnSelected(c)) columns << c;
  return columns;
}

QList<int> GridAccessible::selectedRows() const {
  QList<int> rows;
  for (int r = 0; r < rowCount(); ++r)
    if (isRowSelected(r)) rows << r;
  return rows;
}

bool GridAccessible::isColumnSelected(int column) const {
  for (int r = 0; r < rowCount(); ++r)
    if (!IsSelected(r, column)) return false;
  // With no rows the loop finds nothing unselected; this keeps an empty column from counting as
  // selected.
  return rowCount() > 0;
}

bool GridAccessible::isRowSelected(int row) const {
  for (int c = 0; c < columnCount(); ++c)
    if (!IsSelected(row, c)) return false;
  return columnCount() > 0;
}

}  // namespace dalvora
