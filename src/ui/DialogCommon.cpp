#include "ui/DialogCommon.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <utility>

#include "ui/Help.h"

namespace dalvora {
namespace {

const QColor kDialogGrey(192, 192, 192);
const QColor kShadowGrey(128, 128, 128);

// Rounded a * b / c for non-negative numbers, as dialog units are scaled.
int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics fm(font);
  const int letters =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  avgCharWidth_ = (letters / 26 + 1) / 2;
  charHeight_ = fm.height();
}

int DialogUnits::X(int units) const { return MulDiv(units, avgCharWidth_, 4); }
int DialogUnits::Y(int units) const { return MulDiv(units, charHeight_, 8); }

DialogCommon::DialogCommon(QWidget* parent, const QString& title, int widthUnits, int heightUnits,
                           int helpContext)
    : QDialog(parent), helpContext_(helpContext), units_(font()) {
  setWindowTitle(title);
  setModal(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kDialogGrey);
  setPalette(pal);
  setAutoFillBackground(true);

  setFixedSize(UnitsToX(widthUnits), UnitsToY(heightUnits));
}

void DialogCommon::Place(QWidget* widget, int x, int y, int w, int h) const {
  widget->setGeometry(UnitsRect(x, y, w, h));
}

QPushButton* DialogCommon::AddButton(const QString& text, int x, int y, int w, int h) {
  auto* button = new QPushButton(text, this);
  Place(button, x, y, w, h);
  return button;
}

void DialogCommon::AddOkCancelHelp(int okX, int okY, int cancelX, int cancelY, int helpX,
                                   int helpY) {
  QPushButton* ok = AddButton(QStringLiteral("OK"), okX, okY, 50, 14);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  QPushButton* cancel = AddButton(QStringLiteral("キャンセル"), cancelX, cancelY, 50, 14);
  cancel->setObjectName(QStringLiteral("cancel"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  QPushButton* help = AddButton(QStringLiteral("ヘルプ"), helpX, helpY, 50, 14);
  help->setObjectName(QStringLiteral("help"));
  // The dialog stays open beside its help page.
  connect(help, &QPushButton::clicked, this, [this] { ShowHelp(this, helpContext_); });
}

void DialogCommon::NameButtons(QDialogButtonBox& box) {
  // Qt's own words come from its translations, which a desktop may lack;
  // these read as the message boxes do whatever is installed.
  const std::pair<QDialogButtonBox::StandardButton, const char*> names[] = {
      {QDialogButtonBox::Ok, "OK"}, {QDialogButtonBox::Cancel, "キャンセル"}, {QDialogButtonBox::Help, "ヘルプ"}};
  for (const auto& [which, text] : names)
    if (QPushButton* button = box.button(which)) button->setText(QString::fromUtf8(text));
}

void DialogCommon::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  WidenCutTexts();
  // Every opening starts in the middle, wherever the last one was dragged.
  CentreOnScreen();
}

// The units fit the texts in the face the dialogs were drawn for; another
// face may need a little more room for a label or a check box text, which
// it gets up to the dialog's right edge rather than being cut.
void DialogCommon::WidenCutTexts() {
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!qobject_cast<QLabel*>(child) && !qobject_cast<QCheckBox*>(child) &&
        !qobject_cast<QRadioButton*>(child))
      continue;
    const int wanted = child->sizeHint().width();
    if (wanted <= child->width()) continue;
    const int room = width() - 2 - child->x();
    child->resize(qMax(child->width(), qMin(wanted, room)), child->height());
  }
}

void DialogCommon::CentreOnScreen() {
  QScreen* target = screen();
  if (!target) return;
  // The work area, without task bars, as a maximised window would fill it.
  const QRect area = target->availableGeometry();
  const QRect frame = frameGeometry();
  move(area.x() + (area.width() - frame.width()) / 2,
       area.y() + (area.height() - frame.height()) / 2);
}

void DialogCommon::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  const int w = width();
  const int h = height();
  // A raised edge: light on the left and top, shadow on the right and bottom.
  painter.setPen(Qt::white);
  painter.drawLine(0, h - 1, 0, 1);
  painter.drawLine(0, 1, w - 1, 1);
  painter.setPen(kShadowGrey);
  painter.drawLine(w - 1, 1, w - 1, h - 1);
  painter.drawLine(w - 1, h - 1, 0, h - 1);
}

}  // namespace dalvora
