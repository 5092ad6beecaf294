/*
 * Gives the I/O tests a temporary folder that is deleted with its object, and helpers that read
 * and write files byte for byte, so that tests can compare exact contents and folder listings.
 */
#include "IoTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace dalvora::test {

ScratchDir::ScratchDir() {
  // mkdtemp replaces the X characters in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "dalvora-io-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  dir_ = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

ScratchDir::~ScratchDir() {
  // Passing an error code keeps these calls from throwing filesystem errors out of the destructor.
  std::error_code ec;
  // A test may have made the folder read-only.
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(dir_, ec);
}

std::string ScratchDir::Listing() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting gives a fixed result such as "t.csv t.dlv".
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace dalvora::test
