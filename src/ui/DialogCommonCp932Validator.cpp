#include "ui/DialogCommonCp932Validator.h"

#include <string>

#include "model/Cp932.h"

namespace dalvora {
namespace {

// -1 when the text holds a character CP932 has no code for.
int Cp932Length(const QString& text) {
  int unmappable = 0;
  const std::string bytes = Utf8ToCp932(text.toStdString(), &unmappable);
  return unmappable > 0 ? -1 : static_cast<int>(bytes.size());
}

}  // namespace

Cp932Validator::Cp932Validator(int maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State Cp932Validator::validate(QString& input, int&) const {
  // A character that cannot be stored would come back as '?', so it is
  // refused like one that does not fit.
  const int length = Cp932Length(input);
  return (length >= 0 && length <= maxBytes_) ? Acceptable : Invalid;
}

QString Cp932Validator::Fit(const QString& text, int maxBytes) {
  QString fitted;
  for (int i = 0; i < text.size();) {
    // Keep surrogate pairs whole.
    const int step = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    const QString next = fitted + text.mid(i, step);
    const int length = Cp932Length(next);
    if (length < 0 || length > maxBytes) break;
    fitted = next;
    i += step;
  }
  return fitted;
}

}  // namespace dalvora
