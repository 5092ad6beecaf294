/*
 * Shows the sheet's columns on the left and the flagged group columns on the right; the arrow
 * buttons set or clear a column's flag in the workbook at once. Fill must run before the dialog
 * opens, since it loads both lists from GroupFlags. GroupFlagsSaved holds the last committed
 * state: Finish copies the live flags into it on OK and copies it back over them otherwise, so
 * each exec needs its Finish.
 */
#include "ui/OneFactorDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "model/Cp932.h"
#include "model/Workbook.h"

namespace dalvora {
namespace {

QLabel* CentredLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

void SelectFirst(QListWidget* list) {
  if (list->count() > 0) list->setCurrentRow(0);
}

}  // namespace

OneFactorDialog::OneFactorDialog(Workbook& wb, QWidget* parent)
    : DialogCommon(parent, QStringLiteral("３群以上のﾃﾞｰﾀ設定（１因子）"), 194, 119,
                   kOneFactorHelp),
      wb_(wb) {
  Place(CentredLabel(QStringLiteral("ﾃﾞｰﾀ・ﾘｽﾄ"), this), 26, 8, 49, 11);
  all_ = new QListWidget(this);
  all_->setObjectName(QStringLiteral("columns"));
  all_->setAccessibleName(QStringLiteral("ﾃﾞｰﾀ・ﾘｽﾄ"));  // the label above it
  all_->setSelectionMode(QAbstractItemView::SingleSelection);
  all_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Place(all_, 6, 22, 81, 64);
  QPushButton* in = AddButton(QStringLiteral("->"), 92, 26, 14, 10);
  in->setObjectName(QStringLiteral("moveIn"));
  // Keeps a focused arrow button from taking over Enter as the dialog's default button.
  in->setAutoDefault(false);
  connect(in, &QPushButton::clicked, this, &OneFactorDialog::MoveIn);
  QPushButton* out = AddButton(QStringLiteral("<-"), 92, 42, 14, 10);
  out->setObjectName(QStringLiteral("moveOut"));
  out->setAutoDefault(false);
  connect(out, &QPushButton::clicked, this, &OneFactorDialog::MoveOut);
  Place(CentredLabel(QStringLiteral("設定値"), this), 126, 8, 49, 11);
  groups_ = new QListWidget(this);
  groups_->setObjectName(QStringLiteral("groups"));
  groups_->setAccessibleName(QStringLiteral("設定値"));
  groups_->setSelectionMode(QAbstractItemView::SingleSelection);
  Place(groups_, 111, 22, 79, 66);
  AddOkCancelHelp(12, 72, 132, 96);
}

QString OneFactorDialog::ItemText(const Workbook& wb, int col) {
  return QStringLiteral("第%1列：").arg(col) +
         QString::fromStdString(Cp932ToUtf8(wb.Columns[col].CellText(0)));
}

void OneFactorDialog::Fill() {
  all_->clear();
  groups_->clear();
  for (int c = 1; c <= Workbook::kLastCol; ++c) {
    const QString text = ItemText(wb_, c);
    all_->addItem(text);
    if (wb_.GroupFlags[c] == 1) groups_->addItem(text);
  }
  SelectFirst(all_);
  SelectFirst(groups_);
}

int OneFactorDialog::ColumnOfItem(const QString& text) {
  auto digit = [&text](int i) {
    return (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9')
               ? text.at(i).unicode() - u'0'
               : -1;
  };
  // One or two digits follow the leading "第".
  const int first = digit(1);
  if (first < 0) return 0;
  const int second = digit(2);
  // In "第7列：" the character after 7 is no digit, so the column is 7; "第12列：" gives 1 * 10 + 2 =
  // 12. A third digit would be ignored, so column numbers must stay below 100.
  const int col = second < 0 ? first : first * 10 + second;
  return (col >= 1 && col <= Workbook::kLastCol) ? col : 0;
}

void OneFactorDialog::MoveIn() {
  const int row = all_->currentRow();
  if (row < 0 || !all_->item(row)->isSelected()) return;
  // The left list holds every column in order and loses none, so row 0 is column 1.
  const int col = row + 1;
  if (wb_.GroupFlags[col] == 1) return;
  wb_.GroupFlags[col] = 1;
  groups_->addItem(all_->item(row)->text());
}

void OneFactorDialog::MoveOut() {
  if (groups_->count() == 0) return;
  const int row = groups_->currentRow();
  if (row < 0 || !groups_->item(row)->isSelected()) return;
  QListWidgetItem* item = groups_->takeItem(row);
  // The right list has gaps and takes new items at its end, so its row says nothing about the
  // column; the text does. It is read before the delete, which is needed because takeItem hands
  // the item over to the caller.
  const int col = ColumnOfItem(item->text());
  delete item;
  if (col > 0) wb_.GroupFlags[col] = 0;
}

bool OneFactorDialog::Finish(int result) {
  if (result == QDialog::Accepted) {
    wb_.Modified = true;
    for (int c = 1; c <= Workbook::kLastCol; ++c) wb_.GroupFlagsSaved[c] = wb_.GroupFlags[c];
    return true;
  }
  // Closing the window counts as Cancel: every move made in the dialog is undone.
  for (int c = 1; c <= Workbook::kLastCol; ++c) wb_.GroupFlags[c] = wb_.GroupFlagsSaved[c];
  return false;
}

bool OneFactorDialog::Run() {
  Fill();
  return Finish(exec());
}

}  // namespace dalvora
