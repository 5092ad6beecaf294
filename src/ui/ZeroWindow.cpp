/*
 * Paints a raised box and turns left clicks on it into changes of the shared Workbook. The
 * handlers write the workbook first and then emit RedrawRequested, so whoever redraws on the
 * signal finds the new state.
 */
#include "ui/ZeroWindow.h"

#include <QMouseEvent>
#include <QPainter>

#include "model/Workbook.h"
#include "ui/HeaderPanes.h"
#include "ui/SheetGeometry.h"

namespace dalvora {

ZeroWindow::ZeroWindow(Workbook& wb, QWidget* parent) : QWidget(parent), wb_(wb) {
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(p);
}

void ZeroWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int right = width() - 1, bottom = height() - 1;
  // A raised box: grey along the bottom and right, white along the left and top.
  painter.setPen(QPen(QColor(128, 128, 128), 2));
  painter.drawLine(0, bottom, right, bottom);
  painter.drawLine(right, bottom, right, 0);
  // White comes second, so it wins at the two corners where the lines meet.
  painter.setPen(QPen(Qt::white, 2));
  painter.drawLine(0, bottom, 0, 0);
  painter.drawLine(0, 0, right, 0);
}

void ZeroWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  wb_.CurrentCol = 0;
  wb_.CurrentRow = 0;
  wb_.SelEndCol = Workbook::kLastCol;
  wb_.SelEndRow = Workbook::kLastRow;
  wb_.ScrollX = 0;
  wb_.ScrollY = 0;
  emit RedrawRequested(kRedrawAllPanes);
}

// Qt delivers a press before the double click, so the sheet has already been selected and scrolled
// back to its start here.
void ZeroWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  for (int c = 0; c <= Workbook::kLastCol; ++c) AutoFitColumn(wb_, c);
  // Column widths count as a change to the workbook; the selection made by a press does not.
  wb_.Modified = true;
  emit RedrawRequested(kRedrawAllPanes);
}

}  // namespace dalvora
