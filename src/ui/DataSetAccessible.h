// The two-factor design for assistive technology: a table with the levels of A
// across (columns) and those of B down (rows), each cell naming the column set there.
#pragma once
#include "ui/GridAccessible.h"

namespace dalvora {

class DataSetWindow;

class DataSetAccessible : public GridAccessible {
 public:
  explicit DataSetAccessible(DataSetWindow* grid);

  QString CellValue(int row, int column) const override;
  QString CellName(int row, int column) const override;
  QString ColumnHeader(int column) const override;
  QString RowHeader(int row) const override;
  QRect CellRect(int row, int column) const override;
  void Press(int row, int column) override;

  int columnCount() const override;
  int rowCount() const override;

 private:
  DataSetWindow* Grid() const;
};

}  // namespace dalvora
