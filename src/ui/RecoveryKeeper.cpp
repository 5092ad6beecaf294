#include "ui/RecoveryKeeper.h"

#include <QStatusBar>

#include "io/RecoveryOffer.h"
#include "ui/BackWindow.h"
#include "ui/RecoveryDialog.h"
#include "ui/UiText.h"

namespace dalvora {
namespace {
int g_quietMs = RecoveryKeeper::kQuietMs;
int g_longestMs = RecoveryKeeper::kLongestMs;
}  // namespace

void RecoveryKeeper::SetDelays(int quietMs, int longestMs) {
  g_quietMs = quietMs;
  g_longestMs = longestMs;
}

RecoveryKeeper::RecoveryKeeper(BackWindow& back, QStatusBar* status, std::string folder)
    : QObject(&back), back_(back), status_(status), store_(std::move(folder)) {
  pool_.setMaxThreadCount(1);
  quiet_.setSingleShot(true);
  quiet_.setInterval(g_quietMs);
  connect(&quiet_, &QTimer::timeout, this, &RecoveryKeeper::WriteNow);
  // Not every change passes a signal; the periodic look catches the rest.
  periodic_.setInterval(g_longestMs);
  connect(&periodic_, &QTimer::timeout, this, &RecoveryKeeper::WriteNow);
  periodic_.start();
  connect(&back_, &BackWindow::StateChanged, this, &RecoveryKeeper::WorkbookChanged);
}

RecoveryKeeper::~RecoveryKeeper() { pool_.waitForDone(); }

void RecoveryKeeper::OfferAtStart() {
  Workbook& wb = back_.Book();
  RecoveryDialogChooser chooser(back_.window());
  if (OfferRecovery(wb, back_.HostSeam(), store_, chooser)) {
    hasCopy_ = true;
    written_ = RecoveryStore::CopyBytes(wb);
  }
  back_.RefreshViews();
}

void RecoveryKeeper::WorkbookChanged() {
  if (back_.Book().Modified) {
    quiet_.start();  // again from the start: a few seconds after the last change
    return;
  }
  quiet_.stop();
  written_.clear();
  if (!hasCopy_) return;
  hasCopy_ = false;
  pool_.start([this] { store_.Discard(); });
}

void RecoveryKeeper::WorkbookClosed() {
  quiet_.stop();
  periodic_.stop();
  pool_.waitForDone();
  store_.Discard();
  hasCopy_ = false;
}

void RecoveryKeeper::WriteNow() {
  quiet_.stop();
  const Workbook& wb = back_.Book();
  if (!wb.Modified) return;
  if (inFlight_) {
    again_ = true;
    return;
  }
  // A folder unfit for the copies is said once, at start; no copy is tried.
  // (Read with no write under way: only the worker's write sets it.)
  if (!store_.Refusal().empty()) return;
  // Made here, on the thread that owns the workbook; only the file work
  // goes to the worker.
  const std::string bytes = RecoveryStore::CopyBytes(wb), info = RecoveryStore::InfoBytes(wb);
  std::string copy = bytes + info;
  if (copy == written_) return;
  inFlight_ = true;
  hasCopy_ = true;
  pool_.start([this, bytes, info, copy] {
    std::string reason;
    const bool ok = store_.Write(bytes, info, reason);
    const QString why = FromUtf8(reason);
    QMetaObject::invokeMethod(this, [this, ok, why, copy] { Finished(ok, why, copy); }, Qt::QueuedConnection);
  });
}

void RecoveryKeeper::Finished(bool ok, const QString& reason, const std::string& copy) {
  inFlight_ = false;
  if (ok) {
    // Saved meanwhile: the copy is already on its way out.
    if (hasCopy_) written_ = copy;
    failing_ = false;
    emit CopyWritten();
  } else if (!failing_) {
    // Said once, in the status line; typing goes on undisturbed.
    failing_ = true;
    if (status_) status_->showMessage(QStringLiteral("復旧用のコピーを保存できません：") + reason);
  }
  if (again_) {
    again_ = false;
    WriteNow();
  }
}

}  // namespace dalvora
