// AnovaDialog1, the one-way design's options: factorial or repeated measures, and the comparisons.
#pragma once
#include <vector>

#include "ui/ControlChoice.h"
#include "ui/DialogCommon.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace dalvora {

struct OneWaySettings;

class AnovaDialog1 : public DialogCommon {
  Q_OBJECT
 public:
  // groups: the flagged group columns, offered as Dunnett's control.
  AnovaDialog1(QWidget* parent, const OneWaySettings& settings, const std::vector<ControlEntry>& groups = {});
  // Copies the controls into the settings (what OK hands back).
  void Store(OneWaySettings& settings) const;

 private:
  QRadioButton* factorial_;
  QRadioButton* repeated_;
  QCheckBox* tukey_;
  QCheckBox* scheffe_;
  QCheckBox* bonferroni_;
  QCheckBox* holm_;
  QCheckBox* dunnett_;
  QCheckBox* gamesHowell_;
  QComboBox* control_;
};

}  // namespace dalvora
