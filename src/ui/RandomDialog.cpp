#include "ui/RandomDialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <cstring>
#include <string>

#include "model/Cp932.h"
#include "model/Settings.h"
#include "ui/DialogCommonCp932Validator.h"

namespace dalvora {
namespace {

// Each field is a 5-byte text: four bytes and the terminating zero.
constexpr int kFieldBytes = sizeof(RandomSettings::Groups) - 1;

void CopyField(const QLineEdit* edit, char (&field)[kFieldBytes + 1]) {
  const std::string bytes = Utf8ToCp932(edit->text().toStdString());
  std::memset(field, 0, sizeof field);
  std::memcpy(field, bytes.data(), std::min<size_t>(bytes.size(), kFieldBytes));
}

}  // namespace

RandomDialog::RandomDialog(QWidget* parent, const RandomSettings& settings)
    : DialogCommon(parent, QStringLiteral("乱数表の作成"), 195, 92, kRandomHelp) {
  auto addLabel = [this](const QString& text, int x, int y, int w, int h) {
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    Place(label, x, y, w, h);
    return label;
  };
  auto addEdit = [this](const char* name, const char* text, int x, int y, int w, int h) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setValidator(new Cp932Validator(kFieldBytes, edit));
    edit->setText(Cp932Validator::Fit(
        QString::fromStdString(Cp932ToUtf8(std::string(text, strnlen(text, kFieldBytes + 1)))),
        kFieldBytes));
    Place(edit, x, y, w, h);
    // Four characters must show whole: the template's width is made for a
    // narrower dialog font than most here, so widen the field if needed.
    const QFontMetrics fm(edit->font());
    const int needed = qMax(fm.horizontalAdvance(QStringLiteral("0000")),
                            fm.horizontalAdvance(QStringLiteral("００"))) +
                       12;
    if (edit->width() < needed) edit->resize(needed, edit->height());
    return edit;
  };
  // Each label names its field for assistive technology.
  QLabel* groupsLabel = addLabel(QStringLiteral("Group数(2から10まで)"), 12, 10, 98, 13);
  groups_ = addEdit("groups", settings.Groups, 116, 9, 18, 10);
  groupsLabel->setBuddy(groups_);
  QLabel* repetitionsLabel = addLabel(QStringLiteral("繰り返し数(1から30まで)"), 12, 30, 96, 14);
  repetitions_ = addEdit("repetitions", settings.Repetitions, 116, 29, 18, 10);
  repetitionsLabel->setBuddy(repetitions_);
  AddOkCancelHelp(12, 72, 132, 63);
}

void RandomDialog::Store(RandomSettings& settings) const {
  CopyField(groups_, settings.Groups);
  CopyField(repetitions_, settings.Repetitions);
}

}  // namespace dalvora
