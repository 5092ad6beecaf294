// The results written as a PDF file, page for page as the printer prints them.
#pragma once
#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <string_view>

namespace dalvora {

// A4 upright with margins of 15 mm: the pages when no printer has been set up.
QPageLayout DefaultResultsPageLayout();

// False, with a message for the user in `error`, when there is nothing to
// write or the file cannot be written.
bool WriteResultsPdf(std::string_view cp932, const QString& name, const QString& path,
                     const QPageLayout& layout, int dpi, QString& error);

// The PDF's bytes, drawn in memory; empty when there is nothing to write
// (`error` says so) or the drawing failed (`error` empty). For callers that
// hold the file's name as bytes.
QByteArray ResultsPdfBytes(std::string_view cp932, const QString& name, const QPageLayout& layout, int dpi,
                           QString& error);

}  // namespace dalvora
