// The screen face and the CP932 <-> Unicode edge of the program.
#pragma once
#include <QFont>
#include <QString>
#include <string>
#include <string_view>

#include "print/pages/ScreenFace.h"

namespace dalvora {

// "ＭＳ明朝" is the face every view asks for; it is mapped to IPA Mincho by
// the drawing layer's screen face, which also gives MinchoFont().
void InstallFontSubstitutions();

QString FromCp932(std::string_view cp932);
std::string ToCp932(const QString& text);
QString FromUtf8(std::string_view utf8);

}  // namespace dalvora
