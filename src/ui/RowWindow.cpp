#include "ui/RowWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "model/Workbook.h"
#include "ui/HeaderPanes.h"
#include "ui/UiText.h"

namespace dalvora {

RowWindow::RowWindow(Workbook& wb, QWidget* parent) : QWidget(parent), wb_(wb) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void RowWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintTo(painter, size());
}

void RowWindow::PaintTo(QPainter& painter, const QSize& size) const {
  const int bottom = size.height();
  const int h = wb_.RowHeight, vs = wb_.ScrollY;
  painter.fillRect(QRect(QPoint(0, 0), size), QColor(192, 192, 192));

  painter.setFont(MinchoFont(kHeaderFontSize));
  const QFontMetrics metrics = painter.fontMetrics();
  const int a = metrics.averageCharWidth();
  const int f = (h - metrics.height()) / 2;
  painter.setPen(Qt::black);
  auto text = [&](int x, int top, const QString& s) {
    if (top > 0 && top < bottom) painter.drawText(x, top + metrics.ascent(), s);
  };
  text((kRowHeaderWidth - 5 * a) / 2, f - vs, QStringLiteral("ﾗﾍﾞﾙ"));
  const int first = std::max(1, vs / h - 1);
  for (int i = first; i <= Workbook::kLastRow; ++i) {
    const int y = f + i * h - vs;
    if (y >= bottom) break;
    const int digits = i < 10 ? 1 : i < 100 ? 2 : 3;
    text((kRowHeaderWidth - digits * a) / 2, y, QString::number(i));
  }

  painter.setPen(Qt::white);
  painter.drawLine(1, 1, 1, bottom - 1);
  for (int y = h; y < bottom; y += h) painter.drawLine(0, y + 1, kRowHeaderWidth, y + 1);
  painter.setPen(Qt::black);
  for (int y = h; y < bottom; y += h) painter.drawLine(0, y, kRowHeaderWidth, y);
}

void RowWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int y = event->position().toPoint().y();
  const int row = std::clamp((wb_.ScrollY + y) / wb_.RowHeight, 0, Workbook::kLastRow);
  wb_.CurrentCol = 0;
  wb_.CurrentRow = row;
  wb_.SelEndCol = Workbook::kLastCol;
  wb_.SelEndRow = row;
  wb_.ScrollX = 0;
  emit RedrawRequested(kRedrawSheet | kRedrawColHeader);
}

}  // namespace dalvora
