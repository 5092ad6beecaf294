#include "BatchPdf.h"

#ifdef DALVORA_BATCH_PDF
#include <QFile>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "print/pages/ResultsPages.h"
#include "print/pages/ResultsPdf.h"
#endif

namespace dalvora::batch {

#ifdef DALVORA_BATCH_PDF
namespace {

// Made at the first use and kept for the run: the batch runner needs Qt
// only for the pages, and then without a display.
// Without a desktop session Qt remarks on the missing runtime folder, which
// the pages never use; standard error stays for the program's own messages.
QtMessageHandler qtHandler = nullptr;

void QuietAboutTheSession(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QStringLiteral("QStandardPaths:"))) return;
  if (qtHandler) qtHandler(type, context, text);
}

void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  qtHandler = qInstallMessageHandler(QuietAboutTheSession);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "dalvora-batch";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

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
