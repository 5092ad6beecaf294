// Chooses the sheet column of one cell of the two-factor design.
#pragma once
#include "ui/DialogCommon.h"

class QComboBox;

namespace dalvora {

class Workbook;

class DataSetDialog : public DialogCommon {
  Q_OBJECT
 public:
  explicit DataSetDialog(QWidget* parent);

  // Lists "(なし)" and the 30 columns and selects `column` (item 0 when it
  // is not a column number).
  void Fill(const Workbook& wb, int column);
  // The chosen item: 0 for "(なし)", else the column number.
  int Chosen() const;

 private:
  QComboBox* columns_;
};

}  // namespace dalvora
