// AnovaDialog1, the one-way design's options: factorial or repeated measures, and the comparisons.
#pragma once
#include "ui/DialogCommon.h"

class QCheckBox;
class QRadioButton;

namespace dalvora {

struct OneWaySettings;

class AnovaDialog1 : public DialogCommon {
  Q_OBJECT
 public:
  AnovaDialog1(QWidget* parent, const OneWaySettings& settings);
  // Copies the controls into the settings (what OK hands back).
  void Store(OneWaySettings& settings) const;

 private:
  QRadioButton* factorial_;
  QRadioButton* repeated_;
  QCheckBox* tukey_;
  QCheckBox* scheffe_;
  QCheckBox* bonferroni_;
};

}  // namespace dalvora
