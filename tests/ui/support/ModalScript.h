// Drives the modal dialogs of a test: each scripted action acts on the next
// dialog that comes up; a dialog that no test expects is rejected.
#pragma once
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <vector>

#include "UiTestSupport.h"

namespace dalvora::uitest {

// Acts on the next modal dialog once it is up. A dialog that no test
// expects is rejected, so a fault cannot hang the run.
class ModalScript {
 public:
  using Action = std::function<void(QDialog*)>;
  void Then(Action act) { actions_.push_back(std::move(act)); }
  bool Done() const { return actions_.empty(); }
  int Unexpected() const { return unexpected_; }
  void Forget() {
    actions_.clear();
    unexpected_ = 0;
  }
  void Start() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

 private:
  void Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    if (actions_.empty()) {
      ++unexpected_;
      dialog->reject();
      return;
    }
    Action act = std::move(actions_.front());
    actions_.erase(actions_.begin());
    act(dialog);
  }
  std::vector<Action> actions_;
  QTimer timer_;
  int unexpected_ = 0;
};

template <class T>
T* Child(QDialog* dialog, const char* name) {
  T* widget = dialog->findChild<T*>(QString::fromLatin1(name));
  if (!widget) qWarning("no control %s", name);
  return widget;
}

inline void Press(QDialog* dialog, const char* name) {
  QTest::mouseClick(Child<QPushButton>(dialog, name), Qt::LeftButton);
}

// Types text one character at a time, as a keyboard or an input method would.
inline void Type(QWidget* widget, const QString& text) {
  for (int i = 0; i < text.size(); ++i) {
    const int n = text.at(i).isHighSurrogate() ? 2 : 1;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
    QApplication::sendEvent(widget, &press);
    i += n - 1;
  }
}

}  // namespace dalvora::uitest
