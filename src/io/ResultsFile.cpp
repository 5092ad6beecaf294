#include "io/ResultsFile.h"

#include <cstdio>

#include "model/Host.h"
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
    std::string path = ForceTxtExtension(chosen);
    FILE* f = std::fopen(path.c_str(), "wb");
    size_t n = static_cast<size_t>(workbook.Results.Length());
    if (f) {
      written = std::fwrite(workbook.Results.Text(), 1, n, f) == n;
      written = (std::fclose(f) == 0) && written;
    }
    if (!written) host.Tell("統計結果を保存できませんでした：" + path);
  }
  workbook.Modified = true;
  return written;
}

}  // namespace dalvora
