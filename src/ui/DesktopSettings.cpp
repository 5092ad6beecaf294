#include "ui/DesktopSettings.h"

#include <QSettings>

namespace dalvora {

std::unique_ptr<QSettings> DesktopSettings::Open() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("dalvora"),
                                     QStringLiteral("dalvora"));
}

QString DesktopSettings::LastFolder() { return Open()->value(QStringLiteral("files/lastFolder")).toString(); }

void DesktopSettings::SetLastFolder(const QString& folder) {
  if (!folder.isEmpty()) Open()->setValue(QStringLiteral("files/lastFolder"), folder);
}

QStringList DesktopSettings::RecentFiles() {
  return Open()->value(QStringLiteral("files/recent")).toStringList();
}

void DesktopSettings::SetRecentFiles(const QStringList& paths) {
  Open()->setValue(QStringLiteral("files/recent"), paths);
}

QByteArray DesktopSettings::HelpGeometry() {
  return Open()->value(QStringLiteral("help/geometry")).toByteArray();
}

void DesktopSettings::SetHelpGeometry(const QByteArray& geometry) {
  Open()->setValue(QStringLiteral("help/geometry"), geometry);
}

}  // namespace dalvora
