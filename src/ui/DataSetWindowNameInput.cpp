#include "ui/DataSetWindowNameInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/DialogCommon.h"
#include "ui/DialogCommonCp932Validator.h"

namespace dalvora {

DataSetWindowNameInput::DataSetWindowNameInput(QWidget* parent, const QString& title,
                                               const QString& prompt, const QString& text)
    : QDialog(parent) {
  setWindowTitle(title);
  setModal(true);
  // Laid out in dialog units like the program's own dialogs (180 x 64).
  const DialogUnits units(font());
  auto rect = [&units](int x, int y, int w, int h) { return units.Rect(x, y, w, h); };
  setFixedSize(rect(0, 0, 180, 64).size());

  auto* label = new QLabel(prompt, this);
  label->setGeometry(rect(10, 8, 160, 10));
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("text"));
  label->setBuddy(edit_);  // names the field for assistive technology
  edit_->setValidator(new Cp932Validator(kMaxBytes, edit_));
  // A longer name (from a file) is shown as much as the field can take.
  edit_->setText(Cp932Validator::Fit(text, kMaxBytes));
  edit_->selectAll();
  edit_->setGeometry(rect(10, 20, 160, 12));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  ok->setGeometry(rect(47, 42, 40, 14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  cancel->setGeometry(rect(93, 42, 40, 14));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString DataSetWindowNameInput::Text() const { return edit_->text(); }

}  // namespace dalvora
