// The one Qt application of a desktop benchmark, on the offscreen platform
// with the program's fonts, made at the first use.
#pragma once
#include <QApplication>
#include <memory>

#include "ui/UiText.h"

namespace dalvora::bench {

inline QApplication& OffscreenApp(const char* program) {
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(program), nullptr};
  static std::unique_ptr<QApplication> app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto a = std::make_unique<QApplication>(argc, argv);
    InstallFontSubstitutions();
    return a;
  }();
  return *app;
}

}  // namespace dalvora::bench
