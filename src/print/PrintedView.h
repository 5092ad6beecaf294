// What printing reads of the window whose view it prints: the workbook, the
// messages, the window that keeps the printer, and for a graph or the
// two-factor grid a way to paint it. The desktop's window gives it; the
// printing code never names the window's type.
#pragma once
#include <QSize>
#include <QString>

class QPainter;
class QWidget;

namespace dalvora {

class Host;
class Workbook;

class PrintedView {
 public:
  virtual Workbook& PrintedBook() = 0;
  virtual Host& PrintedHost() = 0;
  // The window printed: it keeps the printer and the last PDF name, and its
  // client area is what a graph fills the page with.
  virtual QWidget& PrintedWindow() = 0;
  // The widget of the graph or grid shown: its size, font and resolution are
  // those the picture is laid out for.
  virtual QWidget* PrintedViewWidget() const = 0;
  // The height of the status strip under the views, in pixels.
  virtual int PrintedStripHeight() const = 0;
  // Paints the graph or two-factor view shown; false in the sheet and
  // result views, which have pages of their own.
  virtual bool PaintPrintedView(QPainter& painter, const QSize& size) const = 0;
  // The file that printing to a file proposes: the workbook's name where
  // its other files go.
  virtual QString ProposedPrintFile() const = 0;

 protected:
  ~PrintedView() = default;
};

}  // namespace dalvora
