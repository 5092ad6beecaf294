/*
 * Gives Qt's accessibility layer an interface for the painted views and sends it events as focus,
 * views and data change. A factory picks the interface by the widget's type, while a watcher
 * object filters the events of the back window and its main views. When the back window gains
 * focus or a view is shown, the active view is announced; StateChanged refreshes the frame's
 * description, and an edit in the two-factor grid is told as a table change.
 */
#include "ui/AccessibleSetup.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>

#include "graphs/views/AverageWindow.h"
#include "graphs/views/HisoWindow.h"
#include "graphs/views/ScatterWindow.h"
#include "model/CommandTable.h"
#include "model/Workbook.h"
#include "ui/BackWindow.h"
#include "ui/ColWindow.h"
#include "ui/DataSetAccessible.h"
#include "ui/DataSetWindow.h"
#include "ui/DialogCommonGroupBox.h"
#include "ui/GraphAccessible.h"
#include "ui/ResultAccessible.h"
#include "ui/ResultWindow.h"
#include "ui/RowWindow.h"
#include "ui/SheetAccessible.h"
#include "ui/SheetWindow.h"
#include "ui/ZeroWindow.h"

namespace dalvora {

namespace {

// Qt may ask about objects that are not widgets, or widgets of other types; null tells it that
// this factory has no interface for them.
QAccessibleInterface* Factory(const QString&, QObject* object) {
  QWidget* w = qobject_cast<QWidget*>(object);
  if (!w) return nullptr;
  if (auto* sheet = qobject_cast<SheetWindow*>(w)) return new SheetAccessible(sheet);
  if (auto* result = qobject_cast<ResultWindow*>(w)) return new ResultAccessible(result);
  if (auto* grid = qobject_cast<DataSetWindow*>(w)) return new DataSetAccessible(grid);
  if (qobject_cast<ScatterWindow*>(w)) return new GraphAccessible(w, cmd::Scatter);
  if (qobject_cast<HisoWindow*>(w)) return new GraphAccessible(w, cmd::Histogram);
  // Group graphs are drawn by three commands in BackWindow::HandleCommand, so 0 is passed where
  // the other graphs give one command id.
  if (qobject_cast<AverageWindow*>(w)) return new GraphAccessible(w, 0);
  // The header panes are pictures; they are named for what they number.
  if (qobject_cast<ColWindow*>(w)) return new QAccessibleWidget(w, QAccessible::Pane, QStringLiteral("列番号"));
  if (qobject_cast<RowWindow*>(w)) return new QAccessibleWidget(w, QAccessible::Pane, QStringLiteral("行番号"));
  if (qobject_cast<ZeroWindow*>(w)) return new QAccessibleWidget(w, QAccessible::Pane, QStringLiteral("全選択"));
  if (auto* box = qobject_cast<DialogCommonGroupBox*>(w)) return new QAccessibleWidget(w, QAccessible::Grouping, box->Title());
  return nullptr;
}

// The keyboard stays on the back window whatever view is shown; assistive
// technology is told the view (in the sheet: the current cell) instead.
class ViewTeller : public QObject {
 public:
  // The back window becomes the parent, so the watcher is deleted with it. The closing
  // DescribeFrame call sets the first description, before any StateChanged arrives.
  ViewTeller(QMainWindow& frame, BackWindow& back) : QObject(&back), frame_(frame), back_(back) {
    back.installEventFilter(this);
    for (QWidget* view : {static_cast<QWidget*>(back.Sheet()), static_cast<QWidget*>(back.Results()),
                          static_cast<QWidget*>(back.Histogram()), static_cast<QWidget*>(back.GroupGraph()),
                          static_cast<QWidget*>(back.Scatter()), static_cast<QWidget*>(back.TwoFactor())})
      view->installEventFilter(this);
    connect(&back, &BackWindow::StateChanged, this, &ViewTeller::DescribeFrame);
    connect(back.TwoFactor(), &DataSetWindow::Edited, this, &ViewTeller::DesignEdited);
    DescribeFrame();
  }

  // Focus counts on the back window and Show on the other watched widgets. It returns false so
  // that the event still reaches the widget it was meant for.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool focused = watched == &back_ && event->type() == QEvent::FocusIn;
    const bool shown = watched != &back_ && event->type() == QEvent::Show;
    if ((focused || shown) && QAccessible::isActive() && KeysComeHere()) TellView();
    return false;
  }

 private:
  // Without a window manager no window is active, and no widget has focus;
  // the keys still come to the back window unless a dialog or menu has them.
  bool KeysComeHere() const {
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    QWidget* focus = QApplication::focusWidget();
    return focus == &back_ || focus == nullptr;
  }

  void TellView() {
    QWidget* view = back_.ActiveView();
    if (view == back_.Sheet()) {
      SheetAccessible::NotifySheet(back_.Sheet(), true);
      return;
    }
    if (view == back_.Results()) {
      ResultAccessible::NotifyReport(back_.Results());
    } else if (view != back_.TwoFactor()) {
      // A graph's words follow the data it was drawn from.
      QAccessibleEvent description(view, QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&description);
    }
    // The focus event names the view although Qt's own focus stays on the back window. The sheet
    // has returned by now, having its own notice; the two-factor grid needs just this event, as
    // DesignEdited tells its changes.
    QAccessibleEvent focus(view, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }

  // StateChanged also comes when the text is the same, so the comparison avoids setting an
  // unchanged description again.
  void DescribeFrame() {
    const QString status = back_.StatusText();
    // Qt tells the change itself.
    if (frame_.accessibleDescription() != status) frame_.setAccessibleDescription(status);
  }

  void DesignEdited() {
    if (!QAccessible::isActive()) return;
    // The whole grid is reported, whichever cell was edited. Both ends are inclusive: if kLevels
    // were 3, rows and columns 0 to 3 would be named, four of each.
    QAccessibleTableModelChangeEvent changed(back_.TwoFactor(), QAccessibleTableModelChangeEvent::DataChanged);
    changed.setFirstRow(0);
    changed.setFirstColumn(0);
    changed.setLastRow(Workbook::kLevels);
    changed.setLastColumn(Workbook::kLevels);
    QAccessible::updateAccessibility(&changed);
  }

  QMainWindow& frame_;
  BackWindow& back_;
};

}  // namespace

void InstallAccessibility(QMainWindow& frame, BackWindow& back) {
  // The static's initialiser runs on the first call, so a second frame gets its own ViewTeller but
  // does not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
  new ViewTeller(frame, back);
}

}  // namespace dalvora
