/*
 * Fits a text into a rectangle in three stages: the painter's own font, then smaller pixel sizes
 * down to the limit, then single lines in the smallest size. Draw runs the stages and lets Fits
 * decide between them, while ElidedLines makes the lines for the last one. Measuring takes the
 * paint device so that the metrics match the place where the text is drawn.
 */
#include "ui/DataSetWindowCellText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>

namespace dalvora {
namespace {

constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QFont WithPixels(QFont font, int pixels) {
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

bool DataSetWindowCellText::Fits(const QFont& font, const QPaintDevice* device, const QRect& rect, const QString& text) {
  const QFontMetrics fm(font, device);
  // The height of 100000 leaves the wrapped text free to grow, so need is its full size. The width
  // is tested too because word wrap does not break a long word, which would stick out sideways.
  const QRect need = fm.boundingRect(QRect(0, 0, rect.width(), 100000), kFlags, text);
  return need.width() <= rect.width() && need.height() <= rect.height();
}

QStringList DataSetWindowCellText::ElidedLines(const QFont& font, const QPaintDevice* device, const QRect& rect,
                                               const QString& text) {
  const QFontMetrics fm(font, device);
  const int room = qMax(1, rect.height() / qMax(1, fm.lineSpacing()));
  // The lines as word wrap makes them, each paragraph on its own.
  QStringList lines;
  QList<int> ends;  // where each line ends in the text
  int offset = 0;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    QTextLayout layout(paragraph, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(rect.width());
      lines << paragraph.mid(line.textStart(), line.textLength());
      ends << offset + line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (paragraph.isEmpty()) {
      lines << QString();
      ends << offset;
    }
    // The + 1 counts the newline that split removed: after the five characters of "第12列：" the next
    // paragraph starts at 6.
    offset += int(paragraph.size()) + 1;
  }
  // Breaking inside words can make a text fit here that Fits refused for its width; it then gets
  // no mark.
  if (lines.size() <= room) return lines;
  // The last line shown takes the rest of the text, elided.
  const int start = room >= 2 ? ends[room - 2] : 0;
  QString rest = text.mid(start);
  while (rest.startsWith(QLatin1Char('\n'))) rest.remove(0, 1);
  rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
  lines = lines.mid(0, room - 1);
  // The mark is part of the text given, so it shows even where the rest,
  // its paragraphs joined, would fit the line.
  lines << fm.elidedText(rest + QStringLiteral("…"), Qt::ElideRight, rect.width());
  return lines;
}

bool DataSetWindowCellText::Draw(QPainter& painter, const QRect& rect, const QString& text) {
  const QFont font = painter.font();
  if (Fits(font, painter.device(), rect, text)) {
    painter.drawText(rect, kFlags, text);
    return true;
  }
  painter.save();
  // From a font of 12 pixels this tries 11, 10 and 9, so the largest size that fits wins.
  for (int pixels = font.pixelSize() - 1; pixels >= kSmallestPixels; --pixels) {
    const QFont smaller = WithPixels(font, pixels);
    if (!Fits(smaller, painter.device(), rect, text)) continue;
    painter.setFont(smaller);
    painter.drawText(rect, kFlags, text);
    painter.restore();
    return false;
  }
  const QFont smallest = WithPixels(font, kSmallestPixels);
  painter.setFont(smallest);
  const QFontMetrics fm(smallest, painter.device());
  int y = rect.top();
  for (const QString& line : ElidedLines(smallest, painter.device(), rect, text)) {
    painter.drawText(QRect(rect.left(), y, rect.width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignTop, line);
    y += fm.lineSpacing();
  }
  painter.restore();
  return false;
}

}  // namespace dalvora
