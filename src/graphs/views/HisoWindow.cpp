/*
 * Draws the selected column's histogram from the workbook's stored counts. The bars are laid out
 * anew for the given size at every paint, so nothing has to be invalidated when the window or the
 * data change, and the screen goes through the same PaintTo as other devices.
 */
#include "graphs/views/HisoWindow.h"

#include <QPainter>

#include "graphs/layout/HistogramLayout.h"
#include "graphs/views/GraphPaint.h"
#include "model/Workbook.h"

namespace dalvora {

HisoWindow::HisoWindow(Workbook& wb, Host& host, QWidget* parent)
    : QWidget(parent), wb_(wb), host_(host) {}

void HisoWindow::PaintTo(QPainter& painter, const QSize& size) {
  if (size.isEmpty()) return;
  painter.save();
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const HistogramBars bars = LayoutHistogram(wb_.Graphs.Histogram, size.width(), size.height());
  painter.setPen(QPen(Qt::black, 0));
  // With no bars the base line is left out too, and only the title remains.
  if (!bars.Bars.empty()) DrawPixelLine(painter, bars.Base);

  const QColor blue(0, 0, 255);
  painter.setPen(QPen(blue, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(blue);
  for (const PixelRect& bar : bars.Bars) painter.drawRect(ToQRect(bar));

  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.setFont(GraphFont(16, true));
  painter.drawText(ToQRect(bars.TitleBox), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                   GraphText(HistogramTitle(wb_, wb_.CurrentCol)));
  painter.restore();
}

void HisoWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintTo(painter, size());
}

}  // namespace dalvora
