// Refuses edits whose CP932 form would not fit a fixed byte field.
#pragma once
#include <QValidator>

namespace dalvora {

class Cp932Validator : public QValidator {
  Q_OBJECT
 public:
  Cp932Validator(int maxBytes, QObject* parent);
  State validate(QString& input, int& pos) const override;

  // The longest start of text (whole characters) whose CP932 form fits.
  static QString Fit(const QString& text, int maxBytes);

 private:
  int maxBytes_;
};

}  // namespace dalvora
