// Painting helpers the three graph views share: fonts, texts and shapes of
// the core's pixel structs.
#pragma once
#include <QFont>
#include <QRect>
#include <QString>
#include <string>

#include "graphs/layout/Pixels.h"

class QPainter;

namespace dalvora {

// The program's Mincho face at a pixel height. The graph titles name the face
// in half-width letters; the full-width name follows as a fallback so both
// land on the Mincho face the desktop substitutes.
QFont GraphFont(int pixelHeight, bool halfWidthName);

// A UTF-8 text of the core, with CR LF line ends, as Qt draws it.
QString GraphText(const std::string& utf8);

// The rectangle between a PixelRect's corners.
inline QRect ToQRect(const PixelRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

void DrawPixelLine(QPainter& painter, const PixelLine& line);
// Text with its top-left corner at the point, one line, not clipped.
void DrawTextAt(QPainter& painter, PixelPoint at, const QString& text);

}  // namespace dalvora
