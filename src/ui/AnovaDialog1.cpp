#include "ui/AnovaDialog1.h"

#include <QCheckBox>
#include <QRadioButton>

#include "model/Settings.h"
#include "ui/DialogCommonGroupBox.h"

namespace dalvora {

AnovaDialog1::AnovaDialog1(QWidget* parent, const OneWaySettings& settings)
    : DialogCommon(parent, QStringLiteral("一元配置"), 257, 143, kAnova1Help) {
  // Group boxes first, so that the controls placed on them stay on top.
  Place(new DialogCommonGroupBox(QStringLiteral("データの対応"), this), 13, 8, 216, 25);
  Place(new DialogCommonGroupBox(QStringLiteral("多重比較"), this), 27, 36, 136, 76);
  factorial_ = new QRadioButton(QStringLiteral("Factorial"), this);
  factorial_->setObjectName(QStringLiteral("factorial"));
  Place(factorial_, 25, 17, 81, 11);
  repeated_ = new QRadioButton(QStringLiteral("Repeated measures"), this);
  repeated_->setObjectName(QStringLiteral("repeated"));
  Place(repeated_, 132, 17, 88, 11);
  tukey_ = new QCheckBox(QStringLiteral("Tukeyの方法"), this);
  tukey_->setObjectName(QStringLiteral("tukey"));
  Place(tukey_, 38, 45, 116, 15);
  scheffe_ = new QCheckBox(QStringLiteral("Scheffeの方法"), this);
  scheffe_->setObjectName(QStringLiteral("scheffe"));
  Place(scheffe_, 38, 71, 78, 12);
  bonferroni_ = new QCheckBox(QStringLiteral("Bonferroniの方法"), this);
  bonferroni_->setObjectName(QStringLiteral("bonferroni"));
  Place(bonferroni_, 38, 95, 78, 11);
  AddOkCancelHelp(47, 107, 167, 121);

  factorial_->setChecked(settings.Factorial == 1);
  repeated_->setChecked(settings.Repeated == 1);
  tukey_->setChecked(settings.Compare.Tukey == 1);
  scheffe_->setChecked(settings.Compare.Scheffe == 1);
  bonferroni_->setChecked(settings.Compare.Bonferroni == 1);
}

void AnovaDialog1::Store(OneWaySettings& settings) const {
  settings.Factorial = factorial_->isChecked() ? 1 : 0;
  settings.Repeated = repeated_->isChecked() ? 1 : 0;
  settings.Compare.Tukey = tukey_->isChecked() ? 1 : 0;
  settings.Compare.Scheffe = scheffe_->isChecked() ? 1 : 0;
  settings.Compare.Bonferroni = bonferroni_->isChecked() ? 1 : 0;
}

}  // namespace dalvora
