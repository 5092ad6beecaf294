#include "ui/DialogCommonGroupBox.h"

#include <QPainter>

namespace dalvora {

DialogCommonGroupBox::DialogCommonGroupBox(const QString& title, QWidget* parent)
    : QWidget(parent), title_(title) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DialogCommonGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics fm(font());
  const int top = fm.height() / 2;
  const int right = width() - 1;
  const int bottom = height() - 1;
  // An etched line: shadow, and a highlight one pixel to the lower right.
  painter.setPen(QColor(255, 255, 255));
  painter.drawRect(QRect(QPoint(1, top + 1), QPoint(right, bottom)));
  painter.setPen(QColor(128, 128, 128));
  painter.drawRect(QRect(QPoint(0, top), QPoint(right - 1, bottom - 1)));

  // The title interrupts the top edge.
  const int indent = fm.averageCharWidth();
  const QRect text(indent, 0, fm.horizontalAdvance(title_) + 4, fm.height());
  painter.fillRect(text, palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(text, Qt::AlignCenter, title_);
}

}  // namespace dalvora
