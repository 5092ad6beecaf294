/*
 * Presents the two-factor grid as a table whose row 0 and column 0 are the level headings. The
 * accessibility methods take row then column while the grid takes column then row, so CellValue
 * and CellRect swap the two.
 */
#include "ui/DataSetAccessible.h"

#include <QApplication>
#include <QMouseEvent>

#include "model/Workbook.h"
#include "ui/DataSetWindow.h"

namespace dalvora {

namespace {
QString OneLine(QString text) { return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed(); }
}  // namespace

DataSetAccessible::DataSetAccessible(DataSetWindow* grid)
    : GridAccessible(grid, QStringLiteral("２因子のﾃﾞｰﾀ設定")) {}

DataSetWindow* DataSetAccessible::Grid() const { return static_cast<DataSetWindow*>(widget()); }

int DataSetAccessible::columnCount() const { return Workbook::kLevels + 1; }
int DataSetAccessible::rowCount() const { return Workbook::kLevels + 1; }

QString DataSetAccessible::CellValue(int row, int column) const { return OneLine(Grid()->CellText(column, row)); }

// A cell of the design says where it stands, then the column set there.
QString DataSetAccessible::CellName(int row, int column) const {
  const QString value = CellValue(row, column);
  if (row == 0 || column == 0) return value;
  // Column 3, row 2 reads "A-3 B-2 " and then the value, or 空白 when the cell is empty.
  return QStringLiteral("A-%1 B-%2 ").arg(column).arg(row) + (value.isEmpty() ? QStringLiteral("空白") : value);
}

QString DataSetAccessible::ColumnHeader(int column) const { return CellValue(0, column); }
QString DataSetAccessible::RowHeader(int row) const { return CellValue(row, 0); }

QRect DataSetAccessible::CellRect(int row, int column) const { return DataSetWindow::CellTextRect(column, row); }

// As a click on the cell: a level name or a column to choose.
void DataSetAccessible::Press(int row, int column) {
  const QPointF at = QRectF(CellRect(row, column)).center();
  // sendEvent delivers the press before it returns, so the event can live on the stack; the
  // position is the cell's centre in the grid's own coordinates.
  QMouseEvent press(QEvent::MouseButtonPress, at, Grid()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(Grid(), &press);
}

}  // namespace dalvora
