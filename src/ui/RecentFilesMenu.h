// The files opened or saved last, listed in the file menu above its exit
// item (&1 to &8, the file name; the folder in the status-bar hint) and
// remembered across runs.
#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;

namespace dalvora {

class RecentFilesMenu : public QObject {
  Q_OBJECT
 public:
  // The items' ids, 2101 for the newest to 2108.
  static constexpr int kFirstId = 2101;

  // The items go into menu before the item before.
  RecentFilesMenu(QMenu* menu, QAction* before);

  // A file opened or saved: it goes to the top of the list.
  void Remember(const QString& path);
  void Forget(const QString& path);
  QStringList Paths() const;
  // The items shown, newest first, each with its id in data().
  QList<QAction*> Items() const { return items_; }
  // Reads the list afresh, as another run of the program may have changed it.
  void Refresh();

 signals:
  void Chosen(const QString& path);

 private:
  void Store(const QStringList& paths);

  QMenu* menu_;
  QAction* before_;
  QAction* separator_ = nullptr;
  QList<QAction*> items_;
};

}  // namespace dalvora
