// Tab- or comma-separated text read into the sheet.
#pragma once
#include <string>
#include <string_view>

namespace dalvora {

class Host;
class Workbook;

bool ImportText(Workbook& wb, Host& host, const std::string& path);
// The same from bytes already read (UTF-8 or CP932).
bool ImportTextBytes(Workbook& wb, Host& host, std::string_view bytes);

}  // namespace dalvora
