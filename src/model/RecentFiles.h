// The workbooks and text files opened or saved last, newest first.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace dalvora {

class RecentFiles {
 public:
  static constexpr std::size_t kMax = 8;

  // A list as it was stored: empty names and repeats are dropped, and only
  // the newest kMax are kept.
  explicit RecentFiles(const std::vector<std::string>& paths = {});

  // The file goes to the top; an earlier entry for it is removed.
  void Add(const std::string& path);
  // False when the file was not in the list.
  bool Remove(const std::string& path);
  const std::vector<std::string>& Paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

}  // namespace dalvora
