// Keeps a recovery copy of unsaved work: written on a worker thread a few
// seconds after the last change and at least every 30 s, removed when the
// work is saved, closed or discarded.
#pragma once
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <string>

#include "io/RecoveryStore.h"

class QStatusBar;

namespace dalvora {

class BackWindow;

class RecoveryKeeper : public QObject {
  Q_OBJECT
 public:
  static constexpr int kQuietMs = 3000;     // after the last change
  static constexpr int kLongestMs = 30000;  // at the latest while changes go on

  RecoveryKeeper(BackWindow& back, QStatusBar* status, std::string folder = RecoveryStore::DefaultFolder());
  ~RecoveryKeeper() override;  // waits for a write under way; the copy stays

  // For the tests: shorter waits for keepers made after the call.
  static void SetDelays(int quietMs, int longestMs);

  // Offers the copies that ended programs left behind.
  void OfferAtStart();
  // The workbook may have changed (connected to BackWindow::StateChanged).
  void WorkbookChanged();
  // The user closed the program and settled the unsaved work.
  void WorkbookClosed();
  // Writes now if the copy is out of date; for a test that does not wait.
  void WriteNow();
  const RecoveryStore& Store() const { return store_; }

 signals:
  void CopyWritten();

 private:
  void Finished(bool ok, const QString& reason, const std::string& copy);

  BackWindow& back_;
  QStatusBar* status_;
  RecoveryStore store_;
  QTimer quiet_;
  QTimer periodic_;
  QThreadPool pool_;    // one thread, so writes and removals keep their order
  bool inFlight_ = false;
  bool again_ = false;   // changed while a write was under way
  bool hasCopy_ = false;
  bool failing_ = false;  // the failure has been said once
  std::string written_;  // the copy as last written
};

}  // namespace dalvora
