// The results buffer written as a text file of its own bytes.
#pragma once
#include <string>
#include <string_view>

#include "model/Settings.h"

namespace dalvora {

class Host;
class Workbook;

// "results.dat" -> "results.txt", "results" -> "results.txt"; only the file
// name's part after the last separator takes part.
std::string ForceTxtExtension(const std::string& path);

// The bytes of the results file: UTF-8 with LF line ends, or the buffer's
// bytes unchanged (CP932, CR LF).
std::string ResultsFileBytes(std::string_view cp932, ResultsEncoding encoding);

// Command 1: asks for a name and a file type, writes the buffer in that
// type, sets Modified. The type chosen is offered again next time. Returns
// true when a file was written.
bool SaveResultsAsText(Workbook& workbook, Host& host);

}  // namespace dalvora
