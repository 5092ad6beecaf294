#include "graphs/views/AverageWindow.h"

#include <QPainter>

namespace dalvora {

AverageWindow::AverageWindow(Workbook& wb, Host& host, QWidget* parent)
    : QWidget(parent), wb_(wb), host_(host) {}

// A stand-in until the view is built: a white page.
void AverageWindow::PaintTo(QPainter& painter, const QSize& size) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
}

void AverageWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintTo(painter, size());
}

}  // namespace dalvora
