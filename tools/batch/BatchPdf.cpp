#include "BatchPdf.h"

#ifdef DALVORA_BATCH_PDF
#include <QFile>

#include "BatchGui.h"
#include "io/SafeFile.h"
#include "print/pages/ResultsPages.h"
#include "print/pages/ResultsPdf.h"
#endif

namespace dalvora::batch {

#ifdef DALVORA_BATCH_PDF
bool WriteBatchPdf(std::string_view cp932, const std::string& dataFile, const std::string& pdfFile,
                   std::string& reason) {
  EnsureGuiApplication();
  QString error;
  const QByteArray bytes = ResultsPdfBytes(cp932, ReportName(dataFile), DefaultResultsPageLayout(), 1200, error);
  if (bytes.isEmpty()) {
    reason = error.isEmpty() ? "ファイル「" + pdfFile + "」に書き込めませんでした。" : error.toStdString();
    return false;
  }
  // The name as given, byte for byte: one that is no valid UTF-8 would not
  // come back whole from a QString.
  std::string why;
  if (WriteFileAtomically(pdfFile, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), why))
    return true;
  reason = "ファイル「" + pdfFile + "」に書き込めませんでした。\n" + why;
  return false;
}
#else
bool WriteBatchPdf(std::string_view, const std::string&, const std::string&, std::string& reason) {
  reason = "this dalvora-batch was built without Qt and cannot write PDF";
  return false;
}
#endif

}  // namespace dalvora::batch
