// A window that shows the help pages, with back, forward and contents.
#pragma once
#include <QWidget>

class QTextBrowser;

namespace dalvora {

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  void ShowPage(const QString& resourcePath);
  QString Page() const;
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

}  // namespace dalvora
