// The drawing part of dalvora-batch: the module that draws the PDF pages and
// the figures with Qt. dalvora-batch itself links only the core, so that a
// text report does not pay for mapping Qt, ICU, fontconfig and OpenGL; the
// module is opened only when --pdf or --figure asks for it.
#pragma once
#include <string>
#include <string_view>

#include "graphs/layout/FigurePlan.h"

namespace dalvora::batch {

// The module's one entry point, looked up by this name. Both sides are
// built from the same tree with the same compiler, so the table passes C++
// types; the tag guards against a module left from another build.
inline constexpr const char* kDrawPartEntry = "DalvoraDrawPart";

struct DrawPart {
  // Each returns false with a one-line reason in UTF-8.
  bool (*WritePdf)(std::string_view cp932, const std::string& dataFile, const std::string& pdfFile,
                   std::string& reason);
  // path ends in .svg, .pdf or .png (the options were checked for this).
  bool (*WriteFigure)(const FigurePlan& plan, const FigureSettings& settings, const std::string& path,
                      std::string& reason);
};

using DrawPartEntry = const DrawPart* (*)(const char* tag);

// The tag of this build: the version and the layout of the table's types.
inline std::string DrawPartTag() {
  return std::string("dalvora-draw " DALVORA_VERSION " ") + std::to_string(sizeof(DrawPart)) + "/" +
         std::to_string(sizeof(FigurePlan)) + "/" + std::to_string(sizeof(FigureSettings)) + "/" +
         std::to_string(sizeof(std::string));
}

// The module beside the program: <dir of the executable>/../lib/dalvora/
// dalvora-draw.so, in the build tree and in any installed prefix alike.
std::string DrawPartPath();

// Opens the module once for the run; null with the reason when it is
// missing, cannot be loaded or is not of this build.
const DrawPart* LoadDrawPart(std::string& reason);

}  // namespace dalvora::batch
