#include "ui/AnovaDialog2.h"

#include <QCheckBox>
#include <QLabel>

#include "model/Settings.h"
#include "ui/DialogCommonGroupBox.h"

namespace dalvora {

AnovaDialog2::AnovaDialog2(QWidget* parent, const CompareSettings& settings)
    : DialogCommon(parent, QStringLiteral("二元配置"), 257, 167, kAnova2Help) {
  auto* design = new QLabel(QStringLiteral("データの対応：Factorial"), this);
  design->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  design->setWordWrap(true);
  Place(design, 10, 6, 230, 14);
  auto* note = new QLabel(QStringLiteral("（Repeated Measuresは計算できません。）"), this);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  note->setWordWrap(true);
  Place(note, 11, 19, 215, 14);
  Place(new DialogCommonGroupBox(QStringLiteral("多重比較"), this), 27, 36, 136, 101);
  tukey_ = new QCheckBox(QStringLiteral("Tukeyの方法"), this);
  tukey_->setObjectName(QStringLiteral("tukey"));
  Place(tukey_, 38, 45, 116, 15);
  scheffe_ = new QCheckBox(QStringLiteral("Scheffeの方法"), this);
  scheffe_->setObjectName(QStringLiteral("scheffe"));
  Place(scheffe_, 38, 71, 113, 12);
  bonferroni_ = new QCheckBox(QStringLiteral("Bonferroniの方法"), this);
  bonferroni_->setObjectName(QStringLiteral("bonferroni"));
  Place(bonferroni_, 38, 96, 111, 12);
  holm_ = new QCheckBox(QStringLiteral("Holmの方法"), this);
  holm_->setObjectName(QStringLiteral("holm"));
  Place(holm_, 38, 120, 111, 12);
  AddOkCancelHelp(47, 107, 167, 145);

  tukey_->setChecked(settings.Tukey == 1);
  scheffe_->setChecked(settings.Scheffe == 1);
  bonferroni_->setChecked(settings.Bonferroni == 1);
  holm_->setChecked(settings.Holm == 1);
}

void AnovaDialog2::Store(CompareSettings& settings) const {
  settings.Tukey = tukey_->isChecked() ? 1 : 0;
  settings.Scheffe = scheffe_->isChecked() ? 1 : 0;
  settings.Bonferroni = bonferroni_->isChecked() ? 1 : 0;
  settings.Holm = holm_->isChecked() ? 1 : 0;
}

}  // namespace dalvora
