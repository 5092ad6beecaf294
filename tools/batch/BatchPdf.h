// --pdf of dalvora-batch: the results as the printed pages, drawn by the
// drawing part with Qt on the offscreen platform, so that no display is needed.
#pragma once
#include <string>
#include <string_view>

namespace dalvora::batch {

// False with a one-line reason (UTF-8); also when the drawing part is missing.
bool WriteBatchPdf(std::string_view cp932, const std::string& dataFile, const std::string& pdfFile,
                   std::string& reason);

}  // namespace dalvora::batch
