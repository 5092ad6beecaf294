#include "graphs/figure/FigureFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QSvgGenerator>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "graphs/figure/FigurePainter.h"
#include "io/SafeFile.h"

namespace dalvora {

namespace {

double ToPixels(double mm, double dpi) { return mm * dpi / 25.4; }

bool PaintSvg(const FigurePlan& plan, const FigureSettings& s, QIODevice* device) {
  const QSize size(qRound(ToPixels(s.WidthMm, kVectorDpi)), qRound(ToPixels(s.HeightMm, kVectorDpi)));
  QSvgGenerator svg;
  svg.setOutputDevice(device);
  svg.setResolution(kVectorDpi);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(QStringLiteral("Dalvora"));
  svg.setDescription(QStringLiteral("Dalvora"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  FigurePainter(plan, s, size, kVectorDpi).Paint(painter, false);
  return painter.end();
}

bool PaintPdf(const FigurePlan& plan, const FigureSettings& s, QIODevice* device) {
  QPdfWriter pdf(device);
  pdf.setResolution(kVectorDpi);
  pdf.setPageSize(QPageSize(QSizeF(s.WidthMm, s.HeightMm), QPageSize::Millimeter));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  pdf.setCreator(QStringLiteral("Dalvora"));
  pdf.setTitle(QStringLiteral("Dalvora"));
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  FigurePainter(plan, s, QSizeF(pdf.width(), pdf.height()), kVectorDpi).Paint(painter, false);
  return painter.end();
}

QImage PaintPng(const FigurePlan& plan, const FigureSettings& s) {
  const QSize size = FigurePixelSize(s);
  if (size.isEmpty() || static_cast<qint64>(size.width()) * size.height() > kMaxPngPixels) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  const int dotsPerMetre = qRound(s.Dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  QPainter painter(&image);
  FigurePainter(plan, s, size, s.Dpi).Paint(painter, true);
  painter.end();
  return image;
}

// The figure's colours when it has at most 256, else empty. A figure is
// mostly white with a few inks and their anti-aliased edges, so a colour
// seldom differs from the pixel before it.
std::vector<QRgb> FewColours(const QImage& image) {
  constexpr size_t kSlots = 1024;  // open addressing, at most a quarter full
  std::array<QRgb, kSlots> seen;
  std::array<bool, kSlots> used{};
  std::vector<QRgb> colours;
  QRgb last = 0;
  bool any = false;
  const int width = image.width(), height = image.height();
  for (int y = 0; y < height; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const QRgb c = line[x];
      if (any && c == last) continue;
      any = true;
      last = c;
      size_t slot = (c * 2654435761u) % kSlots;
      while (used[slot] && seen[slot] != c) slot = (slot + 1) % kSlots;
      if (used[slot]) continue;
      if (colours.size() == 256) return {};
      used[slot] = true;
      seen[slot] = c;
      colours.push_back(c);
    }
  }
  return colours;
}

std::uint32_t Crc32(const QByteArray& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (char b : bytes) c = table[(c ^ static_cast<std::uint8_t>(b)) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

void AppendBigEndian(QByteArray& to, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) to.append(static_cast<char>((v >> shift) & 0xff));
}

void AppendChunk(QByteArray& png, const char* type, const QByteArray& data) {
  AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
  const QByteArray typed = QByteArray(type, 4) + data;
  png += typed;
  AppendBigEndian(png, Crc32(typed));
}

// A full-colour PNG with every row under the Up filter: a figure repeats
// mostly from one row to the next, and one fixed filter spares libpng's
// trial of all five on every row, which took most of the time of a PNG.
bool SaveFullColourPng(const QImage& image, bool alpha, QIODevice* device) {
  const int width = image.width(), height = image.height();
  const int channels = alpha ? 4 : 3;
  const qsizetype stride = static_cast<qsizetype>(width) * channels;
  QByteArray rows(static_cast<qsizetype>(height) * (stride + 1), Qt::Uninitialized);
  std::vector<std::uint8_t> previous(static_cast<size_t>(stride), 0), current(static_cast<size_t>(stride));
  char* out = rows.data();
  for (int y = 0; y < height; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      std::uint8_t* px = &current[static_cast<size_t>(x) * channels];
      px[0] = static_cast<std::uint8_t>(qRed(line[x]));
      px[1] = static_cast<std::uint8_t>(qGreen(line[x]));
      px[2] = static_cast<std::uint8_t>(qBlue(line[x]));
      if (alpha) px[3] = static_cast<std::uint8_t>(qAlpha(line[x]));
    }
    *out++ = 2;  // Up
    for (qsizetype i = 0; i < stride; ++i) *out++ = static_cast<char>(current[i] - previous[i]);
    previous.swap(current);
  }
  QByteArray header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
  header.append(char(8)).append(char(alpha ? 6 : 2)).append(char(0)).append(char(0)).append(char(0));
  QByteArray physical;
  AppendBigEndian(physical, static_cast<std::uint32_t>(image.dotsPerMeterX()));
  AppendBigEndian(physical, static_cast<std::uint32_t>(image.dotsPerMeterY()));
  physical.append(char(1));  // per metre
  // qCompress puts the length before zlib's own stream.
  const QByteArray compressed = qCompress(rows, 1).mid(4);
  if (compressed.isEmpty()) return false;
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "pHYs", physical);
  AppendChunk(png, "IDAT", compressed);
  AppendChunk(png, "IEND", QByteArray());
  return device->write(png) == png.size();
}

// The same pixels, in the smallest form that holds them: an opaque figure
// of at most 256 colours as an indexed image (which libpng writes without
// trying every row filter), any other as RGB or RGBA.
bool SavePng(const QImage& painted, QIODevice* device) {
  // An opaque pixel is the same premultiplied or not: only a figure with
  // see-through pixels needs the conversion.
  const QImage& image = painted;
  bool opaque = true;
  const int width = image.width(), height = image.height();
  const std::vector<QRgb> colours = FewColours(image);
  for (QRgb c : colours) opaque = opaque && qAlpha(c) == 255;
  for (int y = 0; opaque && colours.empty() && y < height; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; opaque && x < width; ++x) opaque = qAlpha(line[x]) == 255;
  }
  if (!colours.empty() && opaque) {
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    indexed.setColorTable(QList<QRgb>(colours.begin(), colours.end()));
    std::array<QRgb, 1024> keys;
    std::array<int, 1024> index;
    index.fill(-1);
    for (size_t i = 0; i < colours.size(); ++i) {
      size_t slot = (colours[i] * 2654435761u) % keys.size();
      while (index[slot] >= 0) slot = (slot + 1) % keys.size();
      keys[slot] = colours[i];
      index[slot] = static_cast<int>(i);
    }
    for (int y = 0; y < height; ++y) {
      const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      uchar* to = indexed.scanLine(y);
      QRgb last = 0;
      int lastIndex = -1;
      for (int x = 0; x < width; ++x) {
        const QRgb c = from[x];
        if (c != last || lastIndex < 0) {
          size_t slot = (c * 2654435761u) % keys.size();
          while (keys[slot] != c || index[slot] < 0) slot = (slot + 1) % keys.size();
          last = c;
          lastIndex = index[slot];
        }
        to[x] = static_cast<uchar>(lastIndex);
      }
    }
    return QImageWriter(device, "png").write(indexed);
  }
  return opaque ? SaveFullColourPng(image, false, device)
                : SaveFullColourPng(image.convertToFormat(QImage::Format_ARGB32), true, device);
}

bool PaintTo(const FigurePlan& plan, const FigureSettings& s, FigureFormat format, QIODevice* device,
             QString* error) {
  switch (format) {
    case FigureFormat::Svg:
      if (PaintSvg(plan, s, device)) return true;
      break;
    case FigureFormat::Pdf:
      if (PaintPdf(plan, s, device)) return true;
      break;
    case FigureFormat::Png: {
      const QImage image = PaintPng(plan, s);
      if (image.isNull()) {
        if (error) *error = QStringLiteral("画像が大きすぎます。");
        return false;
      }
      if (SavePng(image, device)) return true;
      break;
    }
  }
  if (error) *error = device->errorString();
  return false;
}

}  // namespace

std::optional<FigureFormat> FigureFormatOf(const QString& path) {
  const QString lower = path.toLower();
  if (lower.endsWith(QStringLiteral(".svg"))) return FigureFormat::Svg;
  if (lower.endsWith(QStringLiteral(".pdf"))) return FigureFormat::Pdf;
  if (lower.endsWith(QStringLiteral(".png"))) return FigureFormat::Png;
  return std::nullopt;
}

QSize FigurePixelSize(const FigureSettings& s) {
  return QSize(qRound(ToPixels(s.WidthMm, s.Dpi)), qRound(ToPixels(s.HeightMm, s.Dpi)));
}

QByteArray FigureBytes(const FigurePlan& plan, const FigureSettings& settings, FigureFormat format) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!PaintTo(plan, settings, format, &buffer, nullptr)) return {};
  return buffer.data();
}

// Drawn in memory, then saved as the workbook is: a full disk or a target
// that may not be replaced fails and says so, and the old file stays whole.
bool WriteFigure(const FigurePlan& plan, const FigureSettings& settings, const QString& path,
                 FigureFormat format, QString* error) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!PaintTo(plan, settings, format, &buffer, error)) return false;
  const QByteArray& bytes = buffer.data();
  std::string reason;
  if (!WriteFileAtomically(QFile::encodeName(path).toStdString(),
                           std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), reason)) {
    if (error) *error = QString::fromStdString(reason);
    return false;
  }
  return true;
}

}  // namespace dalvora
