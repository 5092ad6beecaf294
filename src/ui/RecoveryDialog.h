// The copies of unsaved work that ended programs left behind, in one list.
#pragma once
#include <QDialog>
#include <vector>

#include "io/RecoveryOffer.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace dalvora {

// Each copy with its file and the time of its last change, a damaged one
// with why it cannot be read. Restore takes the chosen copy, Remove the
// selected ones, Remove All every one (after asking), Keep (also Esc) leaves
// them all for the next start.
class RecoveryDialog : public QDialog {
  Q_OBJECT
 public:
  explicit RecoveryDialog(QWidget* parent);
  void SetEntries(const std::vector<RecoveryEntry>& entries);
  // What the user chose at the last close.
  const RecoveryDecision& Decision() const { return decision_; }

  QTreeWidget* List() const { return list_; }
  QPushButton* RestoreButton() const { return restore_; }
  QPushButton* RemoveButton() const { return remove_; }
  QPushButton* RemoveAllButton() const { return removeAll_; }
  QPushButton* KeepButton() const { return keep_; }

  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateButtons();
  std::vector<int> Selected() const;
  void Finish(RecoveryDecision::Action what, std::vector<int> items);

  QLabel* text_;
  QTreeWidget* list_;
  QPushButton* restore_;
  QPushButton* remove_;
  QPushButton* removeAll_;
  QPushButton* keep_;
  std::vector<RecoveryEntry> entries_;
  RecoveryDecision decision_;
};

// The desktop's chooser: one dialog, shown again after each removal.
class RecoveryDialogChooser : public RecoveryChooser {
 public:
  explicit RecoveryDialogChooser(QWidget* parent) : parent_(parent) {}
  ~RecoveryDialogChooser() override;
  RecoveryDecision Choose(const std::vector<RecoveryEntry>& entries) override;

 private:
  QWidget* parent_;
  RecoveryDialog* dialog_ = nullptr;
};

}  // namespace dalvora
