/*
 * Gets the drawing part and lets it write the pages; whichever step fails leaves its text in
 * reason.
 */
#include "BatchPdf.h"

#include "DrawPart.h"

namespace dalvora::batch {

bool WriteBatchPdf(std::string_view cp932, const std::string& dataFile, const std::string& pdfFile,
                   std::string& reason) {
  const DrawPart* part = LoadDrawPart(reason);
  return part && part->WritePdf(cp932, dataFile, pdfFile, reason);
}

}  // namespace dalvora::batch
