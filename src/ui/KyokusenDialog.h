// Options of the regression curve: which of the six curves to fit.
#pragma once
#include "ui/DialogCommon.h"

class QRadioButton;

namespace dalvora {

struct CurveSettings;

class KyokusenDialog : public DialogCommon {
  Q_OBJECT
 public:
  KyokusenDialog(QWidget* parent, const CurveSettings& settings);
  void Store(CurveSettings& settings) const;

 private:
  QRadioButton* curves_[6];
};

}  // namespace dalvora
