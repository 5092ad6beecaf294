#include "ui/Help.h"

#include <QFile>
#include <QPointer>

#include "ui/HelpWindow.h"

namespace dalvora {

namespace {
QPointer<HelpWindow> window;
}  // namespace

QString HelpPage(int context) {
  QString name;
  if (context == 2001) name = QStringLiteral("index.html");
  else if (context == 2002) name = QStringLiteral("howto.html");
  else name = QString::number(context) + QStringLiteral(".html");
  const QString path = QStringLiteral(":/help/") + name;
  return QFile::exists(path) ? path : QStringLiteral(":/help/index.html");
}

void ShowHelp(QWidget* parent, int context) {
  if (!window) window = new HelpWindow(parent ? parent->window() : nullptr);
  window->ShowPage(HelpPage(context));
  window->show();
  window->raise();
  window->activateWindow();
}

QString ShownHelpPage() { return window && window->isVisible() ? window->Page() : QString(); }

void CloseHelp() {
  if (window) window->close();
}

}  // namespace dalvora
