#include "io/FileCommands.h"

#include <sys/stat.h>

#include "io/DataFile.h"
#include "model/Host.h"
#include "model/Numbers.h"
#include "model/Workbook.h"

namespace dalvora {
namespace {

const char* const kSaveChanges = "ファイルは変更されています。保存しますか。";

// The unsaved-changes question. True when the command may go on: the work
// was saved, the user chose to discard it, or there was nothing to save. A
// Yes whose save did not happen stops the command, so that work the user
// asked to keep is never thrown away.
bool SettleUnsavedChanges(Workbook& wb, Host& host) {
  if (!wb.Modified) return true;
  switch (host.Ask(kSaveChanges, "Dalvora", Buttons::YesNoCancel)) {
    case Answer::Yes:
      return FileSave(wb, host);
    case Answer::No:
      return true;
    default:
      return false;
  }
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The extension rule may turn the name the user gave (a text file just
// imported, or a name typed in the dialog, which asked about that name only)
// into another file that exists; that one is not replaced unasked.
bool MayReplaceForcedName(Host& host, const std::string& path) {
  std::string forced = ForceDlvExtension(path);
  if (forced == path || !Exists(forced)) return true;
  return host.Ask(Format("ファイル「%s」は既にあります。上書きしますか。", forced.c_str()), "Dalvora",
                  Buttons::OkCancel) == Answer::Ok;
}

bool Load(Workbook& wb, Host& host, const std::string& path) {
  if (!LoadFile(wb, host, path)) return false;
  // A workbook repaired on reading differs from its file already.
  const bool repaired = wb.Modified;
  wb.History.Clear(wb);
  if (repaired) wb.History.ForgetSavedState();
  // Another workbook: the name chosen for the last one's results is not its own.
  wb.ResultsFileName.clear();
  // A workbook opens on its sheet, as a new one does, whatever view was up.
  if (wb.View != ViewMode::Sheet) wb.ShowView(host, ViewMode::Sheet);
  host.Repaint(Pane::All);
  return true;
}

}  // namespace

std::string FrameTitle(const Workbook& wb) {
  if (wb.Untitled && wb.FileName.empty()) return "Dalvora-新規";
  return "Dalvora-" + wb.FileName;
}

bool FileNew(Workbook& wb, Host& host) {
  if (!SettleUnsavedChanges(wb, host)) return false;
  wb.ResetWorkbook(host);
  wb.FileName.clear();
  wb.ResultsFileName.clear();
  host.Repaint(Pane::All);
  return true;
}

bool FileOpen(Workbook& wb, Host& host) {
  if (!SettleUnsavedChanges(wb, host)) return false;
  std::string path;
  if (!host.ChooseFile(FileDialog::OpenData, path)) return false;
  return Load(wb, host, path);
}

bool FileSave(Workbook& wb, Host& host) {
  if (wb.Untitled || wb.FileName.empty()) return FileSaveAs(wb, host);
  std::string name = wb.FileName;
  if (!MayReplaceForcedName(host, name) || !WriteDataFile(wb, host, name)) return false;
  wb.FileName = name;
  wb.History.MarkSaved(wb);
  return true;
}

bool FileSaveAs(Workbook& wb, Host& host) {
  std::string path = wb.Untitled ? std::string() : wb.FileName;
  if (!host.ChooseFile(FileDialog::SaveData, path)) return false;
  if (!MayReplaceForcedName(host, path) || !WriteDataFile(wb, host, path)) return false;
  wb.FileName = path;
  wb.History.MarkSaved(wb);
  return true;
}

bool FileDrop(Workbook& wb, Host& host, const std::string& path) {
  if (!SettleUnsavedChanges(wb, host)) return false;
  return Load(wb, host, path);
}

bool QueryClose(Workbook& wb, Host& host) { return SettleUnsavedChanges(wb, host); }

}  // namespace dalvora
