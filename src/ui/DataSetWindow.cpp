#include "ui/DataSetWindow.h"

#include <QPainter>

namespace dalvora {

DataSetWindow::DataSetWindow(Workbook& wb, Host& host, QWidget* parent)
    : QWidget(parent), wb_(wb), host_(host) {}

// A stand-in until the view is built: a white page.
void DataSetWindow::PaintTo(QPainter& painter, const QSize& size) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
}

void DataSetWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintTo(painter, size());
}

}  // namespace dalvora
