/*
 * Keeps a block of numbered recent-file entries in a menu, just above a given action. The stored
 * settings are the one copy of the list: a change loads it, edits it, saves it and rebuilds the
 * entries, and a click emits Chosen with the path.
 */
#include "ui/RecentFilesMenu.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <string>
#include <vector>

#include "model/RecentFiles.h"
#include "ui/DesktopSettings.h"

namespace dalvora {
namespace {

RecentFiles Load() {
  std::vector<std::string> paths;
  for (const QString& path : DesktopSettings::RecentFiles()) paths.push_back(path.toStdString());
  return RecentFiles(paths);
}

QStringList ToStrings(const RecentFiles& recent) {
  QStringList paths;
  for (const std::string& path : recent.Paths()) paths << QString::fromStdString(path);
  return paths;
}

}  // namespace

RecentFilesMenu::RecentFilesMenu(QMenu* menu, QAction* before) : QObject(menu), menu_(menu), before_(before) {
  Refresh();
}

QStringList RecentFilesMenu::Paths() const { return ToStrings(Load()); }

void RecentFilesMenu::Remember(const QString& path) {
  if (path.isEmpty()) return;
  RecentFiles recent = Load();
  // Made absolute so the entry still names the same file after the working directory changes.
  recent.Add(QFileInfo(path).absoluteFilePath().toStdString());
  Store(ToStrings(recent));
}

void RecentFilesMenu::Forget(const QString& path) {
  RecentFiles recent = Load();
  if (recent.Remove(path.toStdString())) Store(ToStrings(recent));
}

void RecentFilesMenu::Store(const QStringList& paths) {
  DesktopSettings::SetRecentFiles(paths);
  Refresh();
}

void RecentFilesMenu::Refresh() {
  for (QAction* item : items_) {
    menu_->removeAction(item);
    delete item;
  }
  items_.clear();
  delete separator_;
  // Cleared because an empty list returns early below, and the next Refresh would then delete the
  // old pointer again.
  separator_ = nullptr;
  const QStringList paths = Paths();
  if (paths.isEmpty()) return;
  for (int i = 0; i < paths.size(); ++i) {
    const QFileInfo file(paths[i]);
    QString name = file.fileName();
    // A single & would mark a shortcut key: "R&D.dlv" as the first entry becomes "&1 R&&D.dlv" and
    // shows as "1 R&D.dlv".
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto* item = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), menu_);
    item->setData(kFirstId + i);
    item->setStatusTip(file.absolutePath());
    item->setToolTip(paths[i]);
    const QString path = paths[i];
    connect(item, &QAction::triggered, this, [this, path] { emit Chosen(path); });
    // Each entry goes directly above before_, so below the ones already added, which keeps the
    // list's order.
    menu_->insertAction(before_, item);
    items_ << item;
  }
  separator_ = menu_->insertSeparator(before_);
}

}  // namespace dalvora
