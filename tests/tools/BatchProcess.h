// dalvora-batch as a child process for the tests: by argument list, or by a
// whole command line given to the shell with the build's tools first in PATH.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace dalvora::test {

struct BatchRun {
  int status = -1;  // exit status; -1 when killed or not started
  std::string out, err;
};

BatchRun RunBatchProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch);
BatchRun RunShellCommand(const std::string& commandLine, const std::filesystem::path& scratch);

// A fresh folder under the temporary directory, removed with the object.
struct ScratchFolder {
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::filesystem::path Dir;
};

std::string SlurpFile(const std::filesystem::path& p);

}  // namespace dalvora::test
