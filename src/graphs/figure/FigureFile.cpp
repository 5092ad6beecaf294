#include "graphs/figure/FigureFile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QSvgGenerator>
#include <cmath>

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
      if (image.save(device, "PNG")) return true;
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
