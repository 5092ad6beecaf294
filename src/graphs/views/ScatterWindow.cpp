/*
 * Shows the scatter plot in two steps: PlanScatter works out the whole picture from the workbook,
 * then Draw paints it without touching the workbook. Any message or switch back to the sheet comes
 * last, at once in PaintTo and through the event loop in paintEvent.
 */
#include "graphs/views/ScatterWindow.h"

#include <QPainter>
#include <QTimer>

#include "graphs/layout/ScatterLayout.h"
#include "graphs/views/GraphPaint.h"
#include "model/Workbook.h"

namespace dalvora {

ScatterWindow::ScatterWindow(Workbook& wb, Host& host, QWidget* parent)
    : QWidget(parent), wb_(wb), host_(host) {}

void ScatterWindow::PaintTo(QPainter& painter, const QSize& size) {
  const ScatterPicture picture = PlanScatter(wb_, size.width(), size.height());
  Draw(painter, size, picture);
  TellScatterProblems(wb_, host_, picture);
}

void ScatterWindow::paintEvent(QPaintEvent*) {
  // Planning may change the workbook: a curve whose check fails sets the curve type to none. The
  // next plan may therefore no longer carry the message, so this picture's problems have to be
  // kept for the timer.
  const ScatterPicture picture = PlanScatter(wb_, width(), height());
  {
    QPainter painter(this);
    Draw(painter, size(), picture);
  }
  if ((picture.Message.empty() && !picture.BackToSheet) || tellPending_) return;
  tellPending_ = true;
  // The message and the switch are captured by value, as the picture is gone when the timer fires.
  // TellScatterProblems then gets a fresh picture holding just these two.
  QTimer::singleShot(0, this, [this, message = picture.Message, back = picture.BackToSheet] {
    tellPending_ = false;
    ScatterPicture problems;
    problems.Message = message;
    problems.BackToSheet = back;
    TellScatterProblems(wb_, host_, problems);
  });
}

void ScatterWindow::Draw(QPainter& painter, const QSize& size, const ScatterPicture& pic) {
  painter.save();
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  if (pic.Drawn) {
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    DrawPixelLine(painter, pic.Axes.Horizontal);
    DrawPixelLine(painter, pic.Axes.Vertical);
    DrawTextAt(painter, pic.Axes.XLabel, QStringLiteral("X"));
    DrawTextAt(painter, pic.Axes.YLabel, QStringLiteral("Y"));
    DrawTextAt(painter, pic.Axes.ZeroLabel, QStringLiteral("0"));

    painter.setBrush(Qt::black);
    for (const PixelPoint& dot : pic.Dots) painter.drawEllipse(QPointF(dot.X, dot.Y), pic.Radius, pic.Radius);
    painter.setBrush(Qt::NoBrush);

    for (const PixelLine& segment : pic.Curve) DrawPixelLine(painter, segment);

    painter.setFont(GraphFont(14, false));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextDontClip;
    if (!pic.Equation.empty()) painter.drawText(ToQRect(pic.EquationBox), flags, GraphText(pic.Equation));
    if (!pic.Test.empty()) painter.drawText(ToQRect(pic.TestBox), flags, GraphText(pic.Test));
  }
  painter.restore();
}

}  // namespace dalvora
