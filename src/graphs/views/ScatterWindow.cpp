#include "graphs/views/ScatterWindow.h"

#include <QPainter>

namespace dalvora {

ScatterWindow::ScatterWindow(Workbook& wb, Host& host, QWidget* parent)
    : QWidget(parent), wb_(wb), host_(host) {}

// A stand-in until the view is built: a white page.
void ScatterWindow::PaintTo(QPainter& painter, const QSize& size) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
}

void ScatterWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintTo(painter, size());
}

}  // namespace dalvora
