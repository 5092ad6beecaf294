// dalvora-draw.so: the drawing part of dalvora-batch, opened only for --pdf
// and --figure. It draws through the same layer as the desktop program.
#include <QFile>
#include <QGuiApplication>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>

#include "../batch/DrawPart.h"
#include "graphs/figure/FigureFile.h"
#include "print/pages/ResultsPages.h"
#include "print/pages/ResultsPdf.h"

namespace dalvora::batch {
namespace {

// Without a desktop session Qt remarks on the missing runtime folder and the
// like; standard error stays for the program's own messages.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "dalvora-batch: %s\n", text.toLocal8Bit().constData());
}

// The one Qt application of a batch run, made at the first drawing: on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise, with numbers
// formatted in the C locale again after Qt took the user's.
void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQt);
  static int argc = 1;
  static char name[] = "dalvora-batch";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
}

bool WritePdf(std::string_view cp932, const std::string& dataFile, const std::string& pdfFile,
              std::string& reason) {
  EnsureGuiApplication();
  QString error;
  if (WriteResultsPdf(cp932, ReportName(dataFile), QFile::decodeName(pdfFile.c_str()), DefaultResultsPageLayout(),
                      1200, error))
    return true;
  reason = error.toStdString();
  return false;
}

bool WriteFigureFile(const FigurePlan& plan, const FigureSettings& settings, const std::string& file,
                     std::string& reason) {
  const QString path = QString::fromLocal8Bit(file.c_str());
  const std::optional<FigureFormat> format = FigureFormatOf(path);
  if (!format) return (reason = "cannot write " + file + ": not an .svg, .pdf or .png name"), false;
  if (*format == FigureFormat::Png) {
    const QSize pixels = FigurePixelSize(settings);
    if (static_cast<qint64>(pixels.width()) * pixels.height() > kMaxPngPixels) {
      reason = "a PNG of " + std::to_string(pixels.width()) + " x " + std::to_string(pixels.height()) +
               " pixels is too large; make --size or --dpi smaller";
      return false;
    }
  }
  EnsureGuiApplication();  // fonts and painting need one
  QString error;
  if (!WriteFigure(plan, settings, path, *format, &error)) {
    reason = "cannot write " + file + ": " + error.toStdString();
    return false;
  }
  return true;
}

const DrawPart kPart{WritePdf, WriteFigureFile};

}  // namespace
}  // namespace dalvora::batch

extern "C" __attribute__((visibility("default"))) const dalvora::batch::DrawPart* DalvoraDrawPart(const char* tag) {
  return tag && dalvora::batch::DrawPartTag() == tag ? &dalvora::batch::kPart : nullptr;
}
