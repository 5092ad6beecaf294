/*
 * Shows the options of the one-way analysis and carries them between OneWaySettings and the
 * controls. The constructor builds the controls and loads the settings into them; nothing is
 * written back until Store is called, so a caller that skips Store leaves the settings as they
 * were. The list of control groups is enabled and disabled with the Dunnett tick.
 */
#include "ui/AnovaDialog1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "model/Settings.h"
#include "ui/DialogCommonGroupBox.h"

namespace dalvora {

AnovaDialog1::AnovaDialog1(QWidget* parent, const OneWaySettings& settings, const std::vector<ControlEntry>& groups)
    : DialogCommon(parent, QStringLiteral("一元配置"), 257, 237, kAnova1Help) {
  // Group boxes first, so that the controls placed on them stay on top.
  Place(new DialogCommonGroupBox(QStringLiteral("データの対応"), this), 13, 8, 216, 25);
  // The frame runs from 36 down to 206, so the control list, ending at 185 + 14 = 199, lies inside
  // it and the buttons at 215 lie below.
  Place(new DialogCommonGroupBox(QStringLiteral("多重比較"), this), 27, 36, 200, 170);
  // Both radio buttons have the dialog as parent, which makes Qt treat them as mutually exclusive;
  // the group boxes are frames drawn behind, not parents.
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
  holm_ = new QCheckBox(QStringLiteral("Holmの方法"), this);
  holm_->setObjectName(QStringLiteral("holm"));
  Place(holm_, 38, 119, 120, 12);
  dunnett_ = new QCheckBox(QStringLiteral("Dunnettの方法（対照との比較）"), this);
  dunnett_->setObjectName(QStringLiteral("dunnett"));
  Place(dunnett_, 38, 143, 180, 12);
  gamesHowell_ = new QCheckBox(QStringLiteral("Games-Howellの方法"), this);
  gamesHowell_->setObjectName(QStringLiteral("gamesHowell"));
  Place(gamesHowell_, 38, 167, 120, 12);
  auto* controlLabel = new QLabel(QStringLiteral("対照："), this);
  controlLabel->setObjectName(QStringLiteral("controlLabel"));
  controlLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Place(controlLabel, 50, 187, 28, 12);
  control_ = new QComboBox(this);
  control_->setObjectName(QStringLiteral("control"));
  controlLabel->setBuddy(control_);
  Place(control_, 78, 185, 140, 14);
  AddOkCancelHelp(47, 107, 167, 215);

  // The value 1 ticks a control and any other value leaves it clear. If Factorial and Repeated
  // were both 1, the later call would win and Store would write 0 and 1.
  factorial_->setChecked(settings.Factorial == 1);
  repeated_->setChecked(settings.Repeated == 1);
  tukey_->setChecked(settings.Compare.Tukey == 1);
  scheffe_->setChecked(settings.Compare.Scheffe == 1);
  bonferroni_->setChecked(settings.Compare.Bonferroni == 1);
  holm_->setChecked(settings.Compare.Holm == 1);
  dunnett_->setChecked(settings.Dunnett == 1);
  gamesHowell_->setChecked(settings.GamesHowell == 1);
  FillControlBox(*control_, groups, settings.Control);
  // The control matters to Dunnett's method only. Its caption stays as it
  // is: the grey of a disabled text all but vanishes on the dialog's grey.
  auto enable = [this] { control_->setEnabled(dunnett_->isChecked()); };
  // The ticks were set before the connection below exists, so the list's first state has to be set
  // by hand.
  enable();
  connect(dunnett_, &QCheckBox::toggled, this, enable);
}

void AnovaDialog1::Store(OneWaySettings& settings) const {
  settings.Factorial = factorial_->isChecked() ? 1 : 0;
  settings.Repeated = repeated_->isChecked() ? 1 : 0;
  settings.Compare.Tukey = tukey_->isChecked() ? 1 : 0;
  settings.Compare.Scheffe = scheffe_->isChecked() ? 1 : 0;
  settings.Compare.Bonferroni = bonferroni_->isChecked() ? 1 : 0;
  settings.Compare.Holm = holm_->isChecked() ? 1 : 0;
  settings.Dunnett = dunnett_->isChecked() ? 1 : 0;
  settings.GamesHowell = gamesHowell_->isChecked() ? 1 : 0;
  // With no groups in the list the earlier choice is kept. A disabled list is still read, so the
  // chosen control survives while Dunnett's method is unticked.
  if (control_->count() > 0) settings.Control = ChosenControl(*control_);
}

}  // namespace dalvora
