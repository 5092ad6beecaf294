/*
 * Paints small pictures in code and packs each into a QIcon. ToolIcon picks a painting function by
 * command id, and ProgramIcon brings its own as a lambda; both hand it to Draw, which runs it once
 * for each of four pixmap sizes. A painting function therefore runs four times per icon, with a
 * fresh painter each time, and must set the pen and brush it needs. Page, Lines and InkPen are the
 * shared building blocks. QPixmap needs a running QGuiApplication, so the application object has
 * to exist before either icon function is called.
 */
#include "ui/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

#include "model/CommandTable.h"

namespace dalvora {

namespace {

// Every picture is drawn on a 16 x 16 grid and scaled, so it stays sharp
// on high-density screens.
QIcon Draw(const std::function<void(QPainter&)>& paint) {
  QIcon icon;
  for (int size : {16, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    // A new pixmap holds undefined pixels, so it has to be cleared before anything is painted on
    // it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At 24 pixels the factor is 1.5, so the grid point (13, 5) lands at (19.5, 7.5). Pen widths
    // and font sizes grow by the same factor.
    p.scale(size / 16.0, size / 16.0);
    paint(p);
    // Painting ends before the icon takes the pixmap, so no painter is still active on a pixmap
    // that is being shared.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

const QColor kInk(40, 40, 40);
// The width is in grid units: 1.0 becomes 3 pixels in the 48-pixel picture.
const QPen InkPen(double width = 1.0) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A sheet with its top right corner cut off, then two short lines that draw the folded corner. For
// the rectangle (3, 1.5, 10, 13) the cut runs from (9.5, 1.5) to (13, 5). The ink pen and the fill
// brush stay set on return, so a caller that wants others sets them afterwards.
void Page(QPainter& p, const QRectF& r, const QColor& fill = Qt::white) {
  QPainterPath path;
  const double fold = 3.5;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(InkPen());
  p.setBrush(fill);
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void Lines(QPainter& p, const QRectF& r) {
  p.setPen(QPen(QColor(90, 110, 160), 1.0));
  // Starting 5 below the top keeps the lines clear of the 3.5 fold. A page from 1.5 to 12 gets
  // lines at 6.5 and 9; the next, 11.5, is past the limit of 10.5.
  for (double y = r.top() + 5; y < r.bottom() - 1.5; y += 2.5)
    p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void NewPicture(QPainter& p) {
  Page(p, QRectF(3, 1.5, 10, 13));
  p.setPen(QPen(QColor(230, 170, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
  const QPointF star(11.5, 4.5);
  for (int i = 0; i < 4; ++i) {
    // The four passes go right, left, down and up from the centre, 2.5 units each.
    const double dx = (i == 0 ? 2.5 : i == 1 ? -2.5 : 0), dy = (i == 2 ? 2.5 : i == 3 ? -2.5 : 0);
    p.drawLine(star, star + QPointF(dx, dy));
  }
}

void OpenPicture(QPainter& p) {
  p.setPen(InkPen());
  p.setBrush(QColor(236, 196, 92));
  QPainterPath back;
  back.moveTo(1.5, 3.5);
  back.lineTo(5.5, 3.5);
  back.lineTo(7, 5);
  back.lineTo(13, 5);
  back.lineTo(13, 13.5);
  back.lineTo(1.5, 13.5);
  back.closeSubpath();
  p.drawPath(back);
  // The front is painted second so that it covers the lower part of the back; both share the
  // bottom edge from 1.5 to 13.
  p.setBrush(QColor(250, 220, 130));
  QPainterPath front;
  front.moveTo(3.5, 7.5);
  front.lineTo(15, 7.5);
  front.lineTo(13, 13.5);
  front.lineTo(1.5, 13.5);
  front.closeSubpath();
  p.drawPath(front);
}

void SavePicture(QPainter& p) {
  p.setPen(InkPen());
  p.setBrush(QColor(60, 90, 160));
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.2, 1.2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 1.5, 8, 5));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(4, 9, 8, 5.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 90, 160));
  p.drawRect(QRectF(9.5, 2.5, 1.5, 3));
}

void CutPicture(QPainter& p) {
  p.setPen(InkPen(1.3));
  // The strokes stop at y = 10, where the rings (centre 12.3, radius 2.4) begin.
  p.drawLine(QPointF(4.5, 1.5), QPointF(10.5, 10));
  p.drawLine(QPointF(11.5, 1.5), QPointF(5.5, 10));
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor(190, 30, 30), 1.4));
  p.drawEllipse(QPointF(4.5, 12.3), 2.4, 2.4);
  p.drawEllipse(QPointF(11.5, 12.3), 2.4, 2.4);
}

void CopyPicture(QPainter& p) {
  Page(p, QRectF(1.5, 1.5, 8.5, 10.5));
  Lines(p, QRectF(1.5, 1.5, 8.5, 10.5));
  // The second page lies 4.5 to the right and 3 down. Its white fill hides the part of the first
  // page beneath it, so the order matters.
  Page(p, QRectF(6, 4.5, 8.5, 10.5));
  Lines(p, QRectF(6, 4.5, 8.5, 10.5));
}

void PastePicture(QPainter& p) {
  p.setPen(InkPen());
  p.setBrush(QColor(190, 140, 80));
  p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(4, 1.5, 5, 2.5));
  Page(p, QRectF(7, 6, 7.5, 8.5));
  Lines(p, QRectF(7, 6, 7.5, 8.5));
}

// A curved arrow turning back to the left (undo); mirrored for redo.
void TurnArrowPicture(QPainter& p, bool mirrored) {
  if (mirrored) {
    // Moving first and then flipping maps x to 16 - x, so the arrow's tip at 1.5 ends up at 14.5.
    // The 16 is in grid units because Draw has already set the scale.
    p.translate(16, 0);
    p.scale(-1, 1);
  }
  const QColor blue(30, 80, 170);
  p.setPen(QPen(blue, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // With a brush set, drawPath would fill the open curve as if it were closed.
  p.setBrush(Qt::NoBrush);
  QPainterPath arc;
  arc.moveTo(4.5, 6.5);
  arc.lineTo(9.5, 6.5);
  arc.cubicTo(15, 6.5, 15, 13.5, 9.5, 13.5);
  arc.lineTo(6, 13.5);
  p.drawPath(arc);
  p.setPen(QPen(blue, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(blue);
  QPainterPath head;
  head.moveTo(1.5, 6.5);
  head.lineTo(6, 2.5);
  head.lineTo(6, 10.5);
  head.closeSubpath();
  p.drawPath(head);
}

void HelpPicture(QPainter& p) {
  p.setPen(QPen(QColor(30, 80, 170), 1.0));
  p.setBrush(QColor(60, 120, 210));
  p.drawEllipse(QRectF(1, 1, 14, 14));
  QFont font;
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
}

}  // namespace

QIcon ToolIcon(int commandId) {
  switch (commandId) {
    case cmd::New: return Draw(NewPicture);
    case cmd::Open: return Draw(OpenPicture);
    case cmd::Save: return Draw(SavePicture);
    case cmd::Cut: return Draw(CutPicture);
    case cmd::Copy: return Draw(CopyPicture);
    case cmd::Paste: return Draw(PastePicture);
    case cmd::Undo: return Draw([](QPainter& p) { TurnArrowPicture(p, false); });
    case cmd::Redo: return Draw([](QPainter& p) { TurnArrowPicture(p, true); });
    case cmd::HelpContents: return Draw(HelpPicture);
    // An id without a picture gives a null icon, which the caller can test with isNull().
    default: return {};
  }
}

QIcon ProgramIcon() {
  return Draw([](QPainter& p) {
    p.setPen(QPen(QColor(40, 40, 40), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    const double heights[] = {5, 9, 12, 7};
    const QColor colours[] = {QColor(60, 120, 210), QColor(220, 90, 60), QColor(60, 160, 90),
                              QColor(230, 170, 0)};
    for (int i = 0; i < 4; ++i) {
      p.setBrush(colours[i]);
      // The bars stand on y = 14 and are 3.2 apart with a width of 2.6, leaving gaps of 0.6. The
      // second has height 9, so it starts at x = 5.2 and its top is at y = 5.
      p.drawRect(QRectF(2 + i * 3.2, 14 - heights[i], 2.6, heights[i]));
    }
  });
}

}  // namespace dalvora
