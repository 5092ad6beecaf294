#include "ui/RecoveryDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/UiText.h"

namespace dalvora {

RecoveryDialog::RecoveryDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Dalvora"));
  setObjectName(QStringLiteral("RecoveryDialog"));
  auto* layout = new QVBoxLayout(this);
  text_ = new QLabel(this);
  text_->setWordWrap(true);
  layout->addWidget(text_);

  list_ = new QTreeWidget(this);
  list_->setColumnCount(3);
  list_->setHeaderLabels({QStringLiteral("ファイル"), QStringLiteral("最後の変更"), QStringLiteral("状態")});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setAllColumnsShowFocus(true);
  list_->header()->setStretchLastSection(true);
  list_->installEventFilter(this);
  text_->setBuddy(list_);
  layout->addWidget(list_, 1);

  auto* buttons = new QDialogButtonBox(this);
  restore_ = buttons->addButton(QStringLiteral("復元する(&R)"), QDialogButtonBox::AcceptRole);
  remove_ = buttons->addButton(QStringLiteral("選んだコピーを削除(&D)"), QDialogButtonBox::DestructiveRole);
  removeAll_ = buttons->addButton(QStringLiteral("すべて削除(&A)"), QDialogButtonBox::DestructiveRole);
  keep_ = buttons->addButton(QStringLiteral("次回の起動まで残す(&K)"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);

  connect(restore_, &QPushButton::clicked, this, [this] { Finish(RecoveryDecision::Restore, Selected()); });
  connect(remove_, &QPushButton::clicked, this, [this] { Finish(RecoveryDecision::Remove, Selected()); });
  connect(removeAll_, &QPushButton::clicked, this, [this] {
    QMessageBox ask(QMessageBox::Question, QStringLiteral("Dalvora"),
                    QStringLiteral("復旧用のコピーをすべて（%1件）削除しますか。\n削除した作業は元に戻せません。")
                        .arg(static_cast<int>(entries_.size())),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setDefaultButton(QMessageBox::No);
    ask.setEscapeButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes) return;
    std::vector<int> all;
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) all.push_back(i);
    Finish(RecoveryDecision::Remove, all);
  });
  connect(keep_, &QPushButton::clicked, this, &RecoveryDialog::reject);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &RecoveryDialog::UpdateButtons);
  // Enter reaches the default button; a double click restores as well.
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (restore_->isEnabled()) restore_->click();
  });
  resize(720, 420);
}

void RecoveryDialog::SetEntries(const std::vector<RecoveryEntry>& entries) {
  entries_ = entries;
  decision_ = RecoveryDecision{};
  int damaged = 0;
  list_->clear();
  QTreeWidgetItem* firstSound = nullptr;
  for (const RecoveryEntry& e : entries_) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, QFile::decodeName(QByteArray::fromStdString(e.Name)));
    item->setToolTip(0, item->text(0));
    item->setText(1, FromUtf8(e.Time));
    if (e.Damage.empty()) {
      item->setText(2, QStringLiteral("復元できます"));
      if (!firstSound) firstSound = item;
    } else {
      ++damaged;
      item->setText(2, QStringLiteral("壊れているため、読み込めません（%1）").arg(FromUtf8(e.Damage)));
      item->setToolTip(2, item->text(2));
      item->setForeground(2, QColor(0xa0, 0x00, 0x00));
    }
  }
  for (int c = 0; c < 2; ++c) list_->resizeColumnToContents(c);
  QString text = QStringLiteral("Dalvoraが保存しないまま終了した作業が%1件残っています。").arg(entries_.size());
  if (damaged > 0) text += QStringLiteral("そのうち%1件は壊れているため、復元できません。").arg(damaged);
  text += QStringLiteral("\n\n復元する作業を選んで「復元する」を押してください。\n"
                         "要らないコピーは選んで削除できます（削除した作業は元に戻せません）。\n"
                         "「次回の起動まで残す」を押すと、どのコピーもそのまま残ります。");
  text_->setText(text);
  QTreeWidgetItem* current = firstSound ? firstSound : list_->topLevelItem(0);
  if (current) {
    list_->setCurrentItem(current);
    current->setSelected(true);
  }
  list_->setFocus();
  UpdateButtons();
}

std::vector<int> RecoveryDialog::Selected() const {
  std::vector<int> out;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (list_->topLevelItem(i)->isSelected()) out.push_back(i);
  return out;
}

void RecoveryDialog::UpdateButtons() {
  const std::vector<int> chosen = Selected();
  restore_->setEnabled(chosen.size() == 1 && entries_[static_cast<size_t>(chosen[0])].Damage.empty());
  remove_->setEnabled(!chosen.empty());
  removeAll_->setEnabled(!entries_.empty());
  // Enter restores where that can be done, and otherwise does nothing: it
  // never removes, nor closes the list behind the user's back.
  restore_->setDefault(restore_->isEnabled());
}

void RecoveryDialog::Finish(RecoveryDecision::Action what, std::vector<int> items) {
  decision_.What = what;
  decision_.Items = std::move(items);
  if (what == RecoveryDecision::Keep) QDialog::reject();
  else accept();
}

void RecoveryDialog::reject() { Finish(RecoveryDecision::Keep, {}); }

// The Delete key in the list removes the selected copies, as in a file manager.
bool RecoveryDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && remove_->isEnabled()) {
    remove_->click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

RecoveryDialogChooser::~RecoveryDialogChooser() { delete dialog_; }

RecoveryDecision RecoveryDialogChooser::Choose(const std::vector<RecoveryEntry>& entries) {
  if (!dialog_) dialog_ = new RecoveryDialog(parent_);
  dialog_->SetEntries(entries);
  dialog_->exec();
  return dialog_->Decision();
}

}  // namespace dalvora
