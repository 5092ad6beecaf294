/*
 * Shows a window-modal box while a job runs in the same thread. The job calls SetPage before each
 * page; that call updates the label, runs pending events and reports whether reject has set the
 * cancel flag. Nothing clears the flag, so each job needs its own dialog.
 */
#include "print/PrintAbortDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvora {

PrintAbortDialog::PrintAbortDialog(QWidget* parent, const QString& title, const QString& printer,
                                   const QString& port)
    : QDialog(parent), page_(new QLabel(QStringLiteral("印刷中"), this)) {
  setObjectName(QStringLiteral("PrintAbortDialog"));
  setWindowTitle(QStringLiteral("印刷中"));
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  // The two-argument arg fills both places in one pass, so a percent sign in the port name is not
  // taken for a placeholder.
  for (QLabel* label : {page_, new QLabel(QStringLiteral("'%1'").arg(title), this),
                        new QLabel(QStringLiteral("%1 に接続されたプリンタ %2").arg(port, printer), this)}) {
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
  }
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancel->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &PrintAbortDialog::reject);
  layout->addWidget(cancel, 0, Qt::AlignCenter);
}

bool PrintAbortDialog::SetPage(int page) {
  page_->setText(QStringLiteral("印刷中  ページ %1").arg(page));
  if (!isVisible()) show();
  // Pages are painted in this thread: the button is heard between them.
  QApplication::processEvents();
  return !cancelled_;
}

QString PrintAbortDialog::PageText() const { return page_->text(); }

// Escape and closing the box also end here, so they stop the job just as the button does.
void PrintAbortDialog::reject() {
  cancelled_ = true;
  hide();
}

}  // namespace dalvora
