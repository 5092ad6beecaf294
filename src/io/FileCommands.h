// New, Open, Save, Save As, a dropped file and the close query, over Host.
#pragma once
#include <string>

namespace dalvora {

class Host;
class Workbook;

// "Dalvora-新規" for an untitled workbook, else "Dalvora-" + the file name (UTF-8).
std::string FrameTitle(const Workbook& wb);

// Each returns true when the command went through (false: cancelled or failed).
bool FileNew(Workbook& wb, Host& host);
bool FileOpen(Workbook& wb, Host& host);
bool FileSave(Workbook& wb, Host& host);
bool FileSaveAs(Workbook& wb, Host& host);
bool FileDrop(Workbook& wb, Host& host, const std::string& path);
// The unsaved-changes question before closing; true when the program may close.
bool QueryClose(Workbook& wb, Host& host);

}  // namespace dalvora
