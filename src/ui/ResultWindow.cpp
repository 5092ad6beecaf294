#include "ui/ResultWindow.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "model/ReportLayout.h"
#include "model/Workbook.h"
#include "ui/ResultAccessible.h"
#include "ui/UiText.h"

namespace dalvora {

namespace {
constexpr int kFontSize = 14;
constexpr int kLeft = 5, kTop = 5, kRight = 640;  // the text band; no clipping below

// The rows of the buffer as drawn: the report layout that printing and the
// HTML share, wrapped at words inside the band; a word wider than the band
// (a long rule) runs past it rather than being cut.
std::vector<ReportLine> Rows(std::string_view cp932, const QFontMetricsF& metrics) {
  const int columns = static_cast<int>((kRight - kLeft) / metrics.horizontalAdvance(QLatin1Char('x')));
  std::vector<ReportLine> rows;
  for (const ReportLine& line : LayOutReport(cp932))
    for (ReportLine& row : WrapLine(line, columns, false)) rows.push_back(std::move(row));
  return rows;
}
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

int ResultWindow::TextBottom() const {
  const QFontMetricsF metrics(MinchoFont(kFontSize));
  const std::vector<ReportLine> rows = Rows(wb_.Results.View(), metrics);
  if (rows.empty()) return 0;
  return kTop + static_cast<int>(rows.size()) * QFontMetrics(MinchoFont(kFontSize)).lineSpacing();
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
  ResultAccessible::NotifyReport(this);
}

void ResultWindow::ScrollTo(int unitX, int unitY) {
  UpdateRanges();
  horizontalScrollBar()->setValue(unitX);
  verticalScrollBar()->setValue(unitY);
  viewport()->update();
  ResultAccessible::NotifyReport(this);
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
  const QFont font = MinchoFont(kFontSize);
  const QFontMetricsF metrics(font);
  const std::vector<ReportLine> rows = Rows(wb_.Results.View(), metrics);
  if (rows.empty()) return;
  const double column = metrics.horizontalAdvance(QLatin1Char('x'));
  const int lineHeight = QFontMetrics(font).lineSpacing();
  painter.save();
  painter.translate(-PositionX() * kUnitX, -PositionY() * kUnitY);
  // As in the sheet: the face's own hints keep a point on the digits'
  // baseline. At this size they leave every advance as it was.
  QFont shown = font;
  shown.setHintingPreference(QFont::PreferFullHinting);
  painter.setFont(shown);
  painter.setPen(Qt::black);
  const QRect visible = painter.transform().inverted().mapRect(QRect(QPoint(0, 0), size));
  for (size_t r = 0; r < rows.size(); ++r) {
    const int top = kTop + static_cast<int>(r) * lineHeight;
    if (top > visible.bottom() || top + lineHeight < visible.top()) continue;
    for (const ReportCell& cell : rows[r].Cells)
      if (!cell.Text.empty())
        painter.drawText(QPointF(kLeft + cell.Column * column, top + metrics.ascent()), FromCp932(cell.Text));
  }
  painter.restore();
}

}  // namespace dalvora
