/*
 * Builds a modal dialog around one drop-down list and translates between list position and sheet
 * column. The position is the column number itself, with 0 for no column, so Fill must run before
 * the dialog is shown and Chosen is read after it closes.
 */
#include "ui/DataSetDialog.h"

#include <QComboBox>
#include <QLabel>

#include "model/Cp932.h"
#include "model/Workbook.h"

namespace dalvora {

DataSetDialog::DataSetDialog(QWidget* parent)
    : DialogCommon(parent, QStringLiteral("ﾃﾞｰﾀ設定"), 194, 129, kDataSetHelp) {
  auto* prompt = new QLabel(QStringLiteral("設定したいﾃﾞｰﾀ列を選択してください。"), this);
  prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  prompt->setWordWrap(true);
  Place(prompt, 16, 4, 164, 13);
  columns_ = new QComboBox(this);
  columns_->setObjectName(QStringLiteral("columns"));
  prompt->setBuddy(columns_);  // names the list for assistive technology
  // The template's 77 units are the height of the dropped list; the closed
  // box takes its own height.
  const QRect list = UnitsRect(36, 19, 121, 77);
  columns_->setGeometry(list.x(), list.y(), list.width(), columns_->sizeHint().height());
  // Shows as many rows as the template's height holds, but no fewer than four; the inner qMax
  // keeps the divisor above zero.
  columns_->setMaxVisibleItems(qMax(4, list.height() / qMax(1, fontMetrics().height() + 2)));
  AddOkCancelHelp(12, 72, 132, 106);
}

void DataSetDialog::Fill(const Workbook& wb, int column) {
  columns_->clear();
  columns_->addItem(QStringLiteral("(なし)"));
  for (int c = 1; c <= Workbook::kLastCol; ++c)
    columns_->addItem(QStringLiteral("第%1列:").arg(c) +
                      QString::fromStdString(Cp932ToUtf8(wb.Columns[c].CellText(0))));
  columns_->setCurrentIndex((column >= 1 && column <= Workbook::kLastCol) ? column : 0);
}

// currentIndex() is -1 while the list is empty, which reads as no column.
int DataSetDialog::Chosen() const { return qMax(0, columns_->currentIndex()); }

}  // namespace dalvora
