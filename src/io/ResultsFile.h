// The results buffer written as a text file of its own bytes.
#pragma once
#include <string>

namespace dalvora {

class Host;
class Workbook;

// "results.dat" -> "results.txt", "results" -> "results.txt"; only the file
// name's part after the last separator takes part.
std::string ForceTxtExtension(const std::string& path);

// Command 1: asks for a name, writes the buffer's bytes, sets Modified.
// Returns true when a file was written.
bool SaveResultsAsText(Workbook& workbook, Host& host);

}  // namespace dalvora
