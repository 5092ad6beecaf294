// Cells as clipboard text (CP932, tab between fields, CR LF after rows).
#pragma once
#include <string>
#include <string_view>

namespace dalvora {

class Host;
class Workbook;

std::string CopySelectionText(const Workbook& wb);
// Copies, then empties the selected cells; sets Modified.
std::string CutSelection(Workbook& wb, Host& host);
// Pastes at the current cell with the size check and the overwrite question.
bool PasteText(Workbook& wb, Host& host, std::string_view cp932);

}  // namespace dalvora
