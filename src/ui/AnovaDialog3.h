// Options of the two-way analysis of variance without repetition: the comparisons.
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
};

}  // namespace dalvora
