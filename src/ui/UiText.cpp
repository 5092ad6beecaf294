/*
 * Converts between CP932 bytes and QString with UTF-8 as the step between.
 */
#include "ui/UiText.h"

#include <QStringList>

#include "model/Cp932.h"
#include "print/pages/ScreenFace.h"

namespace dalvora {

void InstallFontSubstitutions() { InstallScreenFace(); }

QString FromCp932(std::string_view cp932) { return FromUtf8(Cp932ToUtf8(cp932)); }

std::string ToCp932(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // The view borrows the bytes of utf8, which must therefore live until the conversion returns.
  return Utf8ToCp932(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString FromUtf8(std::string_view utf8) {
  // Passing the length means the view needs no terminating zero.
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace dalvora
