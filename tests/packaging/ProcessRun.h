// Running the installed tools and the packaging tools as child processes.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace dalvora::test {

struct ProcessResult {
  int status = -1;  // exit status; -1 when it could not start or was killed
  std::string out, err;
};

// Runs argv[0] (looked up in PATH when it has no slash) with the extra
// environment entries "NAME=value" added; stdout and stderr are captured.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnv = {});

// The full path of a program found in PATH, or "" when there is none.
std::string FindInPath(const std::string& program);

// A fresh folder under the temporary directory, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace dalvora::test
