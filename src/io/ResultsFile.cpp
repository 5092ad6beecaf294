#include "io/ResultsFile.h"

#include "io/SafeFile.h"
#include "model/Host.h"
#include "model/Numbers.h"
#include "model/Workbook.h"

namespace dalvora {

std::string ForceTxtExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && dot > nameStart) return path.substr(0, dot + 1) + "txt";
  return path + ".txt";
}

bool SaveResultsAsText(Workbook& workbook, Host& host) {
  std::string chosen = workbook.ResultsFileName;
  bool written = false;
  if (host.ChooseFile(FileDialog::SaveResults, chosen)) {
    workbook.ResultsFileName = chosen;
    const std::string path = ForceTxtExtension(chosen);
    std::string reason;
    // The buffer's own bytes: CP932, CR LF as stored, no byte-order mark.
    written = WriteFileAtomically(path, workbook.Results.View(), reason);
    if (!written)
      host.Tell(Format("統計結果をファイル「%s」に保存できませんでした。\n%s", path.c_str(),
                       reason.c_str()));
  }
  workbook.Modified = true;
  return written;
}

}  // namespace dalvora
