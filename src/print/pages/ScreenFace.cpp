#include "print/pages/ScreenFace.h"

#include <QFont>
#include <QStringList>

namespace dalvora {

void InstallScreenFace() {
  QFont::insertSubstitutions(QStringLiteral("ＭＳ明朝"),
                             {QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝"),
                              QStringLiteral("Noto Serif CJK JP"), QStringLiteral("serif")});
}

QFont MinchoFont(int pixelSize) {
  QFont font(QStringLiteral("ＭＳ明朝"));
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Normal);
  font.setStyleHint(QFont::Serif);
  return font;
}

}  // namespace dalvora
