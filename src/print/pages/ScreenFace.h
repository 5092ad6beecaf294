// The screen face "ＭＳ明朝" mapped to the Mincho faces this system has.
#pragma once

namespace dalvora {

// The desktop calls it at start; the pages call it before their first font,
// since dalvora-batch draws them without the desktop's start.
void InstallScreenFace();

}  // namespace dalvora
