/*
 * Saves the results text as a PDF whose pages follow the print settings. It turns away an empty
 * result, settles on a path to propose, lets the host ask for the file, then passes the results
 * view and the kept printer's layout and resolution to the PDF writer. The chosen name stays on
 * the window as a dynamic property, so it lasts as long as the window does.
 */
#include "print/PdfExport.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QVariant>
#include <QWidget>
#include <string>

#include "model/Host.h"
#include "model/Workbook.h"
#include "print/BackPrintout.h"
#include "print/PrintedView.h"
#include "print/pages/ResultsPages.h"
#include "print/pages/ResultsPdf.h"

namespace dalvora {
namespace {

constexpr const char* kLastName = "dalvoraLastPdfName";

}  // namespace

bool SaveResultsAsPdf(PrintedView& back) {
  Workbook& wb = back.PrintedBook();
  Host& host = back.PrintedHost();
  QWidget& window = back.PrintedWindow();
  if (wb.Results.IsEmpty()) {
    host.Tell("保存する統計結果がありません。");
    return false;
  }
  std::string path = window.property(kLastName).toString().toStdString();
  // With no name kept yet, the data file's folder and base name are proposed: a/b.c.dlv gives
  // a/b.c.pdf, since only the last suffix is dropped.
  if (path.empty() && !wb.FileName.empty()) {
    const QFileInfo data(QFile::decodeName(wb.FileName.c_str()));
    path = QFile::encodeName(data.path() + QLatin1Char('/') + data.completeBaseName() + QStringLiteral(".pdf"))
               .toStdString();
  }
  if (!host.ChooseFile(FileDialog::SavePdf, path)) return false;
  QString file = QFile::decodeName(path.c_str());
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
  // Kept before writing, so a failed save still offers this name next time.
  window.setProperty(kLastName, QFile::decodeName(path.c_str()));

  // The pages as the printer is set up; a printer that has not been set up
  // yet gives its defaults, the same as the first print would.
  QPrinter& printer = KeptPrinter(back);
  const int dpi = printer.resolution() > 0 ? printer.resolution() : 1200;
  QString error;
  if (!WriteResultsPdf(wb.Results.View(), ReportName(wb.FileName), file, printer.pageLayout(), dpi, error)) {
    host.Tell(error.toStdString());
    return false;
  }
  return true;
}

}  // namespace dalvora
