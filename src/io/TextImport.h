// Tab- or comma-separated text read into the sheet.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dalvora {

class Host;
class Workbook;

// Shows the import notice, reads the file, imports it. False (workbook as it
// was) when the file cannot be read or is too large for the sheet.
bool ImportText(Workbook& wb, Host& host, const std::string& path);
// The same from bytes already read (CP932, UTF-8 or UTF-16: see
// ReadOutsideText), without the notice.
bool ImportTextBytes(Workbook& wb, Host& host, std::string_view bytes);

// The notice shown before every import (UTF-8).
std::string_view ImportNotice();
// Files above this size are refused before they are read.
constexpr size_t kMaxImportBytes = size_t{256} << 20;

}  // namespace dalvora
