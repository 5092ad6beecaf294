#include "ui/HelpWindow.h"

#include <QAction>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/UiText.h"

namespace dalvora {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
  setWindowTitle(QStringLiteral("Dalvora ヘルプ"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(720, 640);
  auto* bar = new QToolBar(this);
  QAction* back = bar->addAction(QStringLiteral("戻る"), browser_, &QTextBrowser::backward);
  QAction* forward = bar->addAction(QStringLiteral("進む"), browser_, &QTextBrowser::forward);
  bar->addAction(QStringLiteral("目次"), this, [this] { ShowPage(QStringLiteral(":/help/index.html")); });
  back->setShortcut(QKeySequence::Back);
  forward->setShortcut(QKeySequence::Forward);
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this,
          [this] { setWindowTitle(QStringLiteral("Dalvora ヘルプ - ") + browser_->documentTitle()); });
  browser_->setOpenExternalLinks(true);
  QFont font = MinchoFont(15);
  browser_->setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(browser_);
}

void HelpWindow::ShowPage(const QString& resourcePath) {
  browser_->setSource(QUrl(QStringLiteral("qrc") + resourcePath));
}

QString HelpWindow::Page() const {
  const QString path = browser_->source().path();
  return QStringLiteral(":") + path;
}

}  // namespace dalvora
