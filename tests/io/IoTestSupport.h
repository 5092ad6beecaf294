// A scratch folder per test and small file helpers for the file tests.
#pragma once
#include <filesystem>
#include <string>

namespace dalvora::test {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  const std::filesystem::path& Dir() const { return dir_; }
  // Names of the entries in the folder, sorted.
  std::string Listing() const;

 private:
  std::filesystem::path dir_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace dalvora::test
