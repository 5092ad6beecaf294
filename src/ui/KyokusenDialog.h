// KyokusenDialog (kyokusen, 曲線: curve) is the curve dialog: which of the six regression curves to fit.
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
