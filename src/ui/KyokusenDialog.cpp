/*
 * Turns six curve flags into a group of radio buttons and back, with the array index as the link
 * between formula, position and flag, so a change of order here changes what the stored flags
 * mean.
 */
#include "ui/KyokusenDialog.h"

#include <QRadioButton>

#include "model/Settings.h"
#include "ui/DialogCommonGroupBox.h"

namespace dalvora {

KyokusenDialog::KyokusenDialog(QWidget* parent, const CurveSettings& settings)
    : DialogCommon(parent, QStringLiteral("回帰曲線"), 207, 135, kKyokusenHelp) {
  static const char* const kTexts[6] = {"y=a*log(x)+b", "y=a*ln(x)+b", "y=a*x^b",
                                        "y=a*10^(bx)",  "y=a*exp(bx)", "y=a*(1/x)+b"};
  static const int kTops[6] = {15, 32, 51, 68, 86, 103};
  Place(new DialogCommonGroupBox(QStringLiteral("回帰曲線"), this), 17, 4, 107, 120);
  for (int i = 0; i < 6; ++i) {
    curves_[i] = new QRadioButton(QString::fromLatin1(kTexts[i]), this);
    curves_[i]->setObjectName(QStringLiteral("curve%1").arg(i + 1));
    Place(curves_[i], 30, kTops[i], 60, 12);
    // Sibling radio buttons exclude each other, so with several flags at 1 the last such button
    // stays checked, and with none at 1 no button is.
    curves_[i]->setChecked(settings.Curves[i] == 1);
  }
  AddOkCancelHelp(148, 6, 148, 24, 148, 42);
}

void KyokusenDialog::Store(CurveSettings& settings) const {
  for (int i = 0; i < 6; ++i) settings.Curves[i] = curves_[i]->isChecked() ? 1 : 0;
}

}  // namespace dalvora
