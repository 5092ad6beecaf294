/*
 * Offers the comparisons for the two-way design without repetition, loading CompareSettings into
 * four tick boxes in the constructor and writing them back in Store.
 */
#include "ui/AnovaDialog3.h"

#include <QCheckBox>

#include "model/Settings.h"
#include "ui/DialogCommonGroupBox.h"

namespace dalvora {

// The frame is made before the tick boxes so that they stack above it. It ends at 14 + 101 = 115,
// clear of the buttons at 123.
AnovaDialog3::AnovaDialog3(QWidget* parent, const CompareSettings& settings)
    : DialogCommon(parent, QStringLiteral("二元配置（繰り返しなし）"), 257, 145, kAnova3Help) {
  Place(new DialogCommonGroupBox(QStringLiteral("多重比較"), this), 27, 14, 136, 101);
  tukey_ = new QCheckBox(QStringLiteral("Tukeyの方法"), this);
  tukey_->setObjectName(QStringLiteral("tukey"));
  Place(tukey_, 38, 23, 116, 15);
  scheffe_ = new QCheckBox(QStringLiteral("Scheffeの方法"), this);
  scheffe_->setObjectName(QStringLiteral("scheffe"));
  Place(scheffe_, 38, 49, 113, 12);
  bonferroni_ = new QCheckBox(QStringLiteral("Bonferroniの方法"), this);
  bonferroni_->setObjectName(QStringLiteral("bonferroni"));
  Place(bonferroni_, 38, 74, 111, 12);
  holm_ = new QCheckBox(QStringLiteral("Holmの方法"), this);
  holm_->setObjectName(QStringLiteral("holm"));
  Place(holm_, 38, 98, 111, 12);
  AddOkCancelHelp(47, 107, 167, 123);

  tukey_->setChecked(settings.Tukey == 1);
  scheffe_->setChecked(settings.Scheffe == 1);
  bonferroni_->setChecked(settings.Bonferroni == 1);
  holm_->setChecked(settings.Holm == 1);
}

// Overwrites the four comparison flags with 1 or 0 and leaves anything else in the settings alone,
// so the caller must pass the object it wants updated.
void AnovaDialog3::Store(CompareSettings& settings) const {
  settings.Tukey = tukey_->isChecked() ? 1 : 0;
  settings.Scheffe = scheffe_->isChecked() ? 1 : 0;
  settings.Bonferroni = bonferroni_->isChecked() ? 1 : 0;
  settings.Holm = holm_->isChecked() ? 1 : 0;
}

}  // namespace dalvora
