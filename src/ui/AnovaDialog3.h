// AnovaDialog3, the two-way design without repetition (the selected range): its comparisons.
#pragma once
#include "ui/DialogCommon.h"

class QCheckBox;

namespace dalvora {

struct CompareSettings;

class AnovaDialog3 : public DialogCommon {
  Q_OBJECT
 public:
  AnovaDialog3(QWidget* parent, const CompareSettings& settings);
  void Store(CompareSettings& settings) const;

 private:
  QCheckBox* tukey_;
  QCheckBox* scheffe_;
  QCheckBox* bonferroni_;
  QCheckBox* holm_;
};

}  // namespace dalvora
