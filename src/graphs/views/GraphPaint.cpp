/*
 * Turns the core's texts, points and lines into Qt fonts, strings and painter calls, without
 * keeping any state.
 */
#include "graphs/views/GraphPaint.h"

#include <QPainter>

namespace dalvora {

QFont GraphFont(int pixelHeight, bool halfWidthName) {
  QFont font;
  if (halfWidthName)
    font.setFamilies({QStringLiteral("MS明朝"), QStringLiteral("ＭＳ明朝")});
  else
    font.setFamilies({QStringLiteral("ＭＳ明朝")});
  font.setPixelSize(pixelHeight);
  font.setWeight(QFont::Normal);
  return font;
}

QString GraphText(const std::string& utf8) {
  QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

void DrawPixelLine(QPainter& painter, const PixelLine& line) {
  painter.drawLine(line.From.X, line.From.Y, line.To.X, line.To.Y);
}

void DrawTextAt(QPainter& painter, PixelPoint at, const QString& text) {
  // The 1000 x 1000 rectangle only anchors the top-left corner, because TextDontClip lets a longer
  // text run past it.
  painter.drawText(QRect(at.X, at.Y, 1000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                   text);
}

}  // namespace dalvora
