// Where the file dialogs start.
#pragma once
#include <string>

namespace dalvora {

class Workbook;

// The folder of the workbook's own file; for a workbook without one, the
// folder used last; else home. A folder that no longer exists is passed
// over, and the working folder of whoever started the program is never
// the answer.
std::string DialogStartFolder(const Workbook& wb, const std::string& lastUsed, const std::string& home);

// The workbook's file name without its folder and last extension, the stem
// that proposed names of files made from it begin with; empty without a file.
std::string WorkbookBaseName(const Workbook& wb);

// The folder that holds a file (the name as given, made absolute).
std::string FolderOf(const std::string& path);

}  // namespace dalvora
