// The screen face "ＭＳ明朝" mapped to the Mincho faces this system has.
#pragma once
#include <QFont>

namespace dalvora {

// The desktop calls it at start; the pages call it before their first font,
// since dalvora-batch draws them without the desktop's start.
void InstallScreenFace();

// The screen face at a size in pixels, as the sheet shows its cells on the
// screen and on the printed page.
QFont MinchoFont(int pixelSize);

}  // namespace dalvora
