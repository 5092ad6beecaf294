/*
 * Turns the results buffer into a text file: the host supplies a name and encoding, the name is
 * forced to .txt, the bytes are converted and written atomically, and a failure is told to the
 * user.
 */
#include "io/ResultsFile.h"

#include "io/SafeFile.h"
#include "model/Cp932.h"
#include "model/Host.h"
#include "model/Numbers.h"
#include "model/Workbook.h"

namespace dalvora {

std::string ForceTxtExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.find_last_of('.');
  // A dot in a folder or at the start of the name is no extension: "a.b/out" gives "a.b/out.txt",
  // ".out" gives ".out.txt".
  if (dot != std::string::npos && dot > nameStart) return path.substr(0, dot + 1) + "txt";
  return path + ".txt";
}

std::string ResultsFileBytes(std::string_view cp932, ResultsEncoding encoding) {
  // The buffer's own bytes: CP932, CR LF as stored, no byte-order mark.
  if (encoding == ResultsEncoding::Cp932) return std::string(cp932);
  const std::string utf8 = Cp932ToUtf8(cp932);
  std::string out;
  out.reserve(utf8.size());
  // Drops a CR only directly before LF; a lone CR stays.
  for (size_t i = 0; i < utf8.size(); ++i)
    if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')) out += utf8[i];
  return out;
}

bool SaveResultsAsText(Workbook& workbook, Host& host) {
  std::string chosen = workbook.ResultsFileName;
  ResultsEncoding encoding = workbook.ResultsFileEncoding;
  bool written = false;
  if (host.ChooseResultsFile(chosen, encoding)) {
    // Kept as chosen, before .txt is forced, and even when the write then fails.
    workbook.ResultsFileName = chosen;
    workbook.ResultsFileEncoding = encoding;
    const std::string path = ForceTxtExtension(chosen);
    std::string reason;
    written = WriteFileAtomically(path, ResultsFileBytes(workbook.Results.View(), encoding), reason);
    if (!written)
      host.Tell(Format("統計結果をファイル「%s」に保存できませんでした。\n%s", path.c_str(),
                       reason.c_str()));
  }
  workbook.Modified = true;
  return written;
}

}  // namespace dalvora
