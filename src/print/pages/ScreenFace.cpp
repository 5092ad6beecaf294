#include "print/pages/ScreenFace.h"

#include <QFont>
#include <QStringList>

namespace dalvora {

void InstallScreenFace() {
  QFont::insertSubstitutions(QStringLiteral("ＭＳ明朝"),
                             {QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝"),
                              QStringLiteral("Noto Serif CJK JP"), QStringLiteral("serif")});
}

}  // namespace dalvora
