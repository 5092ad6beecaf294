// Stand-ins until the file formats are built.
#include "io/CellClipboard.h"
#include "io/DataFile.h"
#include "io/FileCommands.h"
#include "io/TextImport.h"
#include "model/Workbook.h"

namespace dalvora {
// These functions are also defined in DataFile.cpp and FileCommands.cpp with the same signatures,
// so a program can link either those or these. Here the path comes back without a forced
// extension.
std::string ForceDlvExtension(const std::string& path) { return path; }
bool IsDataFileName(const std::string&) { return false; }
bool WriteDataFile(Workbook&, Host&, std::string&) { return false; }
bool ReadDataFile(Workbook&, Host&, const std::string&) { return false; }
bool LoadFile(Workbook&, Host&, const std::string&) { return false; }
std::string FrameTitle(const Workbook&) { return "Dalvora-新規"; }
// The one function here that touches the workbook.
bool FileNew(Workbook& wb, Host& host) { wb.ResetWorkbook(host); return true; }
bool FileOpen(Workbook&, Host&) { return false; }
bool FileSave(Workbook&, Host&) { return false; }
bool FileSaveAs(Workbook&, Host&) { return false; }
bool FileDrop(Workbook&, Host&, const std::string&) { return false; }
// True lets the program close without a question, even with unsaved changes.
bool QueryClose(Workbook&, Host&) { return true; }
bool ImportText(Workbook&, Host&, const std::string&) { return false; }
bool ImportTextBytes(Workbook&, Host&, std::string_view) { return false; }
std::string CopySelectionText(const Workbook&) { return "\r\n"; }
// Gives a bare line end and removes nothing from the cells.
std::string CutSelection(Workbook&, Host&) { return "\r\n"; }
bool PasteText(Workbook&, Host&, std::string_view) { return false; }
}  // namespace dalvora
