// What the program remembers from one run to the next: the folder used
// last, the recent files and the help window's place. They live in
// $XDG_CONFIG_HOME/dalvora/dalvora.conf (~/.config/dalvora/dalvora.conf).
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace dalvora {

class DesktopSettings {
 public:
  static std::unique_ptr<QSettings> Open();

  // Absolute folder names; empty when nothing is remembered.
  static QString LastFolder();
  static void SetLastFolder(const QString& folder);
  // Newest first, at most eight.
  static QStringList RecentFiles();
  static void SetRecentFiles(const QStringList& paths);
  // QWidget::saveGeometry of the help window; empty before its first use.
  static QByteArray HelpGeometry();
  static void SetHelpGeometry(const QByteArray& geometry);
};

}  // namespace dalvora
