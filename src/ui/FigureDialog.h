// Options of a saved figure: its size, the PNG's resolution, the text's size and face.
#pragma once
#include "model/CommandTable.h"
#include "ui/DialogCommon.h"

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace dalvora {

struct FigureSettings;

class FigureDialog : public DialogCommon {
  Q_OBJECT
 public:
  static constexpr int kHelp = cmd::SaveFigure;  // the page of the menu command

  // The resolution is asked only for a PNG.
  FigureDialog(QWidget* parent, const FigureSettings& settings, bool png);
  void Store(FigureSettings& settings) const;

 private:
  QDoubleSpinBox* width_;
  QDoubleSpinBox* height_;
  QSpinBox* dpi_;
  QDoubleSpinBox* fontSize_;
  QComboBox* face_;
};

}  // namespace dalvora
