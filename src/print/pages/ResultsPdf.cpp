#include "print/pages/ResultsPdf.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include "io/SafeFile.h"
#include "print/pages/ResultsPages.h"

namespace dalvora {

QPageLayout DefaultResultsPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                     QPageLayout::Millimeter);
}

QByteArray ResultsPdfBytes(std::string_view cp932, const QString& name, const QPageLayout& layout, int dpi,
                           QString& error) {
  ResultsPages pages(cp932, name);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(dpi);
  writer.setPageLayout(layout);
  writer.setTitle(name);
  writer.setCreator(QStringLiteral("Dalvora"));
  pages.Plan(writer, QSize(writer.width(), writer.height()));
  if (pages.PageCount() == 0) {
    error = QStringLiteral("保存する統計結果がありません。");
    return {};
  }
  QPainter painter;
  if (!painter.begin(&writer)) {
    error.clear();  // the caller names the file it could not write
    return {};
  }
  for (int page = 1; page <= pages.PageCount(); ++page) {
    if (page > 1) writer.newPage();
    pages.Paint(painter, page);
  }
  painter.end();
  return buffer.data();
}

bool WriteResultsPdf(std::string_view cp932, const QString& name, const QString& path,
                     const QPageLayout& layout, int dpi, QString& error) {
  // Drawn in memory, then saved as the workbook is: a full disk or a target
  // that may not be replaced fails and says so, and the old file stays whole.
  const QByteArray bytes = ResultsPdfBytes(cp932, name, layout, dpi, error);
  if (bytes.isEmpty()) {
    if (error.isEmpty()) error = QStringLiteral("ファイル「%1」に書き込めませんでした。").arg(path);
    return false;
  }
  std::string reason;
  if (!WriteFileAtomically(QFile::encodeName(path).toStdString(),
                           std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), reason)) {
    error = QStringLiteral("ファイル「%1」に書き込めませんでした。\n%2").arg(path, QString::fromStdString(reason));
    return false;
  }
  return true;
}

}  // namespace dalvora
