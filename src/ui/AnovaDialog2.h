// AnovaDialog2, the two-way design with repetition (the factor grid): its comparisons.
#pragma once
#include "ui/DialogCommon.h"

class QCheckBox;

namespace dalvora {

struct CompareSettings;

class AnovaDialog2 : public DialogCommon {
  Q_OBJECT
 public:
  AnovaDialog2(QWidget* parent, const CompareSettings& settings);
  void Store(CompareSettings& settings) const;

 private:
  QCheckBox* tukey_;
  QCheckBox* scheffe_;
  QCheckBox* bonferroni_;
  QCheckBox* holm_;
};

}  // namespace dalvora
