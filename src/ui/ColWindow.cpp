/*
 * Draws the column header and turns mouse actions on it into column selection, width changes and
 * auto-fit in the shared workbook. BorderAt decides what a press means: near a border it starts a
 * drag, elsewhere it selects the column. During a drag, moves change the width and repaint this
 * header alone; the release ends the drag and asks for all panes through RedrawRequested.
 */
#include "ui/ColWindow.h"

#include <QMouseEvent>
#include <QPainter>

#include "model/Workbook.h"
#include "ui/HeaderPanes.h"
#include "ui/SheetGeometry.h"
#include "ui/UiText.h"

namespace dalvora {

ColWindow::ColWindow(Workbook& wb, QWidget* parent) : QWidget(parent), wb_(wb) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);  // the resize cursor shows over a border before any press
}

void ColWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintTo(painter, size());
}

void ColWindow::PaintTo(QPainter& painter, const QSize& size) const {
  const int right = size.width();
  painter.fillRect(QRect(QPoint(0, 0), size), QColor(192, 192, 192));

  painter.setFont(MinchoFont(kHeaderFontSize));
  const QFontMetrics metrics = painter.fontMetrics();
  const int a = metrics.averageCharWidth();
  const int top = (kHeaderHeight - metrics.height()) / 2;
  painter.setPen(Qt::black);
  auto text = [&](int x, const QString& s) {
    if (x > 0 && x < right) painter.drawText(x, top + metrics.ascent(), s);
  };
  text(ColumnLeft(wb_, 0) + (wb_.ColWidths[0] - 4 * a) / 2, QStringLiteral("ﾗﾍﾞﾙ"));
  for (int i = 1; i <= Workbook::kLastCol; ++i)
    text(ColumnLeft(wb_, i) + (wb_.ColWidths[i] - (i < 10 ? a : 2 * a)) / 2, QString::number(i));

  // All white lines come before the black ones: where two borders lie one pixel apart, the white
  // line beside the first would otherwise cover the black line of the second.
  painter.setPen(Qt::white);
  painter.drawLine(0, 0, right, 0);
  for (int i = 0; i <= Workbook::kLastCol; ++i) {
    const int x = ColumnRight(wb_, i);
    if (x > 0 && x < right) painter.drawLine(x + 1, 0, x + 1, kHeaderHeight);
  }
  painter.setPen(Qt::black);
  for (int i = 0; i <= Workbook::kLastCol; ++i) {
    const int x = ColumnRight(wb_, i);
    if (x > 0 && x < right) painter.drawLine(x, 0, x, kHeaderHeight);
  }
}

// The right border is tested first, so a column too narrow to keep both zones apart can still be
// widened. With edges at 100 and 180, x = 176 gives this column, 104 the one before it and 140
// none.
int ColWindow::BorderAt(int x) const {
  const int b = ColumnAt(wb_, x);
  if (b == Workbook::kUnset) return Workbook::kUnset;
  if (ColumnRight(wb_, b) - x < 5) return b;
  if (x - ColumnLeft(wb_, b) < 5 && b != 0) return b - 1;
  return Workbook::kUnset;
}

void ColWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int x = event->position().toPoint().x();
  const int border = BorderAt(x);
  if (border == Workbook::kUnset) {
    const int c = ColumnAt(wb_, x);
    if (c >= 0) {
      // Row 0 to the last row selects the full column. When ColumnAt gives no column the selection
      // stays, but the sheet still scrolls to the top.
      wb_.CurrentCol = wb_.SelEndCol = c;
      wb_.CurrentRow = 0;
      wb_.SelEndRow = Workbook::kLastRow;
    }
    wb_.ScrollY = 0;
    emit RedrawRequested(kRedrawSheet | kRedrawRowHeader);
    return;
  }
  if (!Dragging()) {
    draggedCol_ = border;
    setCursor(Qt::SizeHorCursor);
  }
  wb_.Modified = true;
}

void ColWindow::mouseMoveEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x();
  if (Dragging()) {
    wb_.SetColumnWidth(draggedCol_, x - ColumnLeft(wb_, draggedCol_));
    RedrawHeader();  // the sheet follows on release
    return;
  }
  setCursor(BorderAt(x) != Workbook::kUnset ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void ColWindow::mouseReleaseEvent(QMouseEvent* event) {
  // The second release of a double click also arrives here, with no drag running, and must change
  // nothing.
  if (event->button() != Qt::LeftButton || !Dragging()) return;
  const int x = event->position().toPoint().x();
  wb_.SetColumnWidth(draggedCol_, x - ColumnLeft(wb_, draggedCol_));
  draggedCol_ = -1;
  setCursor(Qt::SizeHorCursor);
  emit RedrawRequested(kRedrawAllPanes);
}

void ColWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int border = BorderAt(event->position().toPoint().x());
  if (border == Workbook::kUnset) return;
  AutoFitColumn(wb_, border);
  emit RedrawRequested(kRedrawAllPanes);
}

}  // namespace dalvora
