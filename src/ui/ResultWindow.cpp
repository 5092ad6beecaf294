#include "ui/ResultWindow.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "model/Workbook.h"
#include "ui/UiText.h"

namespace dalvora {

namespace {
constexpr int kFontSize = 14;
const QRect kTextRect(5, 5, 635, 1 << 20);  // 5..640 across; no clipping below
constexpr int kFlags = Qt::TextWordWrap | Qt::TextExpandTabs;

int TabStops(const QFontMetrics& metrics) { return 8 * metrics.horizontalAdvance(QLatin1Char('x')); }
}  // namespace

ResultWindow::ResultWindow(Workbook& wb, QWidget* parent) : QAbstractScrollArea(parent), wb_(wb) {
  setFocusPolicy(Qt::NoFocus);
  viewport()->setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  horizontalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setSingleStep(1);
  viewport()->setAutoFillBackground(true);
  QPalette p = viewport()->palette();
  p.setColor(QPalette::Window, Qt::white);
  viewport()->setPalette(p);
  UpdateRanges();
}

QString ResultWindow::Text() const {
  QString text = FromCp932(wb_.Results.Text());
  text.remove(QLatin1Char('\r'));
  return text;
}

int ResultWindow::TextBottom() const {
  const QFontMetrics metrics(MinchoFont(kFontSize));
  const QString text = Text();
  if (text.isEmpty()) return 0;
  return metrics.boundingRect(kTextRect, kFlags, text, TabStops(metrics)).bottom() + 1;
}

int ResultWindow::RangeY() const {
  // Far enough that the last line comes into view at the bottom of the window.
  const int beyond = TextBottom() + 5 - viewport()->height();
  return std::max(kMinRangeY, (beyond + kUnitY - 1) / kUnitY);
}

void ResultWindow::UpdateRanges() {
  horizontalScrollBar()->setRange(0, kRangeX);
  verticalScrollBar()->setRange(0, RangeY());
  horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() / kUnitX));
  verticalScrollBar()->setPageStep(std::max(1, viewport()->height() / kUnitY));
}

void ResultWindow::Refresh() {
  UpdateRanges();
  viewport()->update();
}

void ResultWindow::ScrollTo(int unitX, int unitY) {
  UpdateRanges();
  horizontalScrollBar()->setValue(unitX);
  verticalScrollBar()->setValue(unitY);
  viewport()->update();
}

void ResultWindow::ScrollBy(int unitsX, int unitsY) { ScrollTo(PositionX() + unitsX, PositionY() + unitsY); }

int ResultWindow::PositionX() const { return horizontalScrollBar()->value(); }
int ResultWindow::PositionY() const { return verticalScrollBar()->value(); }

void ResultWindow::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateRanges();
}

void ResultWindow::scrollContentsBy(int, int) { viewport()->update(); }

void ResultWindow::paintEvent(QPaintEvent*) {
  if (verticalScrollBar()->maximum() != RangeY()) UpdateRanges();
  QPainter painter(viewport());
  PaintTo(painter, viewport()->size());
}

void ResultWindow::PaintTo(QPainter& painter, const QSize& size) const {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const QString text = Text();
  if (text.isEmpty()) return;
  painter.save();
  painter.translate(-PositionX() * kUnitX, -PositionY() * kUnitY);
  painter.setFont(MinchoFont(kFontSize));
  painter.setPen(Qt::black);
  painter.drawText(kTextRect, kFlags, text);
  painter.restore();
}

}  // namespace dalvora
