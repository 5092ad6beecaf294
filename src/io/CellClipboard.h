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
// The same for the system clipboard's text in UTF-8. The shape is checked on
// the UTF-8 bytes and only what the cells keep is converted to CP932, so a
// huge text is refused or pasted in one scan; characters CP932 cannot hold
// become "?".
bool PasteUtf8Text(Workbook& wb, Host& host, std::string_view utf8);

}  // namespace dalvora
