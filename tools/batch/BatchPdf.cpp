#include "BatchPdf.h"

#ifdef DALVORA_BATCH_PDF
#include <QFile>

#include "BatchGui.h"
#include "print/pages/ResultsPages.h"
#include "print/pages/ResultsPdf.h"
#endif

namespace dalvora::batch {

#ifdef DALVORA_BATCH_PDF
bool WriteBatchPdf(std::string_view cp932, const std::string& dataFile, const std::string& pdfFile,
                   std::string& reason) {
  EnsureGuiApplication();
  QString error;
  if (WriteResultsPdf(cp932, ReportName(dataFile), QFile::decodeName(pdfFile.c_str()), DefaultResultsPageLayout(),
                      1200, error))
    return true;
  reason = error.toStdString();
  return false;
}
#else
bool WriteBatchPdf(std::string_view, const std::string&, const std::string&, std::string& reason) {
  reason = "this dalvora-batch was built without Qt and cannot write PDF";
  return false;
}
#endif

}  // namespace dalvora::batch
