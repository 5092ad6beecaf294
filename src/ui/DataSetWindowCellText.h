// The text of one cell of the two-factor grid, fitted into the cell: word
// wrapped in the grid's font; where that needs more lines than the cell
// shows, in a smaller font; where even the smallest does not hold it, the
// last line that fits ends in "…". Nothing is cut off without a sign.
#pragma once
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QPaintDevice;

namespace dalvora {

class DataSetWindowCellText {
 public:
  static constexpr int kSmallestPixels = 9;

  // Whether the text, wrapped, fits the rectangle whole in the font.
  static bool Fits(const QFont& font, const QPaintDevice* device, const QRect& rect, const QString& text);
  // Draws the text with the painter's font where it fits, else as said
  // above. True when it was drawn whole in the painter's font.
  static bool Draw(QPainter& painter, const QRect& rect, const QString& text);
  // The lines drawn in the smallest font, the last one elided with "…".
  static QStringList ElidedLines(const QFont& font, const QPaintDevice* device, const QRect& rect, const QString& text);
};

}  // namespace dalvora
