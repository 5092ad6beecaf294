#include "model/RecentFiles.h"

#include <algorithm>

namespace dalvora {

RecentFiles::RecentFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (path.empty() || std::find(paths_.begin(), paths_.end(), path) != paths_.end()) continue;
    if (paths_.size() == kMax) break;
    paths_.push_back(path);
  }
}

void RecentFiles::Add(const std::string& path) {
  if (path.empty()) return;
  Remove(path);
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > kMax) paths_.resize(kMax);
}

bool RecentFiles::Remove(const std::string& path) {
  const auto it = std::find(paths_.begin(), paths_.end(), path);
  if (it == paths_.end()) return false;
  paths_.erase(it);
  return true;
}

}  // namespace dalvora
