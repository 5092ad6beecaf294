/*
 * Paints the group graph into the window or another device from a layout that is kept between
 * paints. Draw first lets Relayout refresh that layout, then turns its strokes and texts into Qt
 * calls and returns whether the too-few-groups message is still owed. PaintTo tells it at once,
 * while paintEvent leaves it to the event loop. The flags toldTooFew_ and tellPending_ keep
 * repeated paints from repeating it.
 */
#include "graphs/views/AverageWindow.h"

#include <QPainter>
#include <QTimer>

#include "graphs/layout/GroupGraphLayout.h"
#include "graphs/views/GraphPaint.h"
#include "model/Host.h"
#include "model/Workbook.h"

namespace dalvora {

namespace {

void DrawStroke(QPainter& painter, const GroupStroke& s) {
  if (s.Type == GroupStroke::Line) {
    DrawPixelLine(painter, s.Segment);
    return;
  }
  const QColor fill = s.Fill == MarkFill::Black  ? QColor(0, 0, 0)
                      : s.Fill == MarkFill::Grey ? QColor(128, 128, 128)
                                                 : QColor(255, 255, 255);
  painter.setBrush(fill);
  if (s.Type == GroupStroke::Circle) painter.drawEllipse(ToQRect(s.Box));
  else painter.drawRect(ToQRect(s.Box));
  painter.setBrush(Qt::NoBrush);
}

}  // namespace

AverageWindow::AverageWindow(Workbook& wb, Host& host, QWidget* parent)
    : QWidget(parent), wb_(wb), host_(host), layout_(std::make_unique<GroupGraphLayout>()) {}

AverageWindow::~AverageWindow() = default;

void AverageWindow::Relayout(const QSize& size) {
  const bool changed = size != laidSize_ || wb_.Graphs.GroupGraphSerial != laidSerial_;
  // A width under 10 pixels keeps the earlier layout. As laidSize_ and laidSerial_ stay untouched
  // then, the next paint that is wide enough still sees the change.
  if (!changed || std::min(size.width(), kGraphMaxWidth) < 10) return;
  *layout_ = ComputeGroupLayout(wb_, wb_.Graphs.GroupKind, size.width(), size.height());
  laidSize_ = size;
  laidSerial_ = wb_.Graphs.GroupGraphSerial;
  // The new layout may have too few groups again, so its message is owed afresh.
  toldTooFew_ = false;
}

bool AverageWindow::Draw(QPainter& painter, const QSize& size) {
  if (size.isEmpty()) return false;
  Relayout(size);
  const GroupGraphPicture pic = DrawGroupGraph(*layout_, wb_, size.width(), size.height());
  painter.save();
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  for (const GroupStroke& s : pic.Strokes) DrawStroke(painter, s);
  for (const GroupStroke& s : pic.LegendMarks) DrawStroke(painter, s);

  painter.setFont(GraphFont(14, true));
  const int centred = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
  for (const GroupText& t : pic.Labels) painter.drawText(ToQRect(t.Box), centred, GraphText(t.Text));
  for (const GroupText& t : pic.Legend)
    painter.drawText(ToQRect(t.Box), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     GraphText(t.Text));
  painter.setFont(GraphFont(16, true));
  painter.drawText(ToQRect(pic.Title.Box), centred, GraphText(pic.Title.Text));
  painter.restore();
  return pic.TooFewGroups && !toldTooFew_;
}

void AverageWindow::PaintTo(QPainter& painter, const QSize& size) {
  if (Draw(painter, size)) {
    toldTooFew_ = true;
    host_.Tell(kTooFewGroupsMessage);
  }
}

void AverageWindow::paintEvent(QPaintEvent*) {
  bool tell;
  {
    // The block ends the painter before the message is dealt with.
    QPainter painter(this);
    tell = Draw(painter, size());
  }
  if (!tell || tellPending_) return;
  tellPending_ = true;
  toldTooFew_ = true;
  // The zero timer fires once control is back in the event loop. With this window as its context,
  // it is dropped if the window is destroyed first.
  QTimer::singleShot(0, this, [this] {
    tellPending_ = false;
    host_.Tell(kTooFewGroupsMessage);
  });
}

}  // namespace dalvora
