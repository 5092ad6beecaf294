#include "BatchGui.h"

#include <QGuiApplication>
#include <clocale>
#include <cstdio>
#include <memory>

namespace dalvora::batch {
namespace {

// Without a desktop session Qt remarks on the missing runtime folder and the
// like; standard error stays for the program's own messages.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "dalvora-batch: %s\n", text.toLocal8Bit().constData());
}

}  // namespace

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQt);
  static int argc = 1;
  static char name[] = "dalvora-batch";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace dalvora::batch
