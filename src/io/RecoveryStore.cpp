#include "io/RecoveryStore.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/DataFile.h"
#include "io/SafeFile.h"
#include "model/Numbers.h"
#include "model/Workbook.h"

namespace dalvora {
namespace {

constexpr const char* kCopyExt = ".dlv";
constexpr const char* kInfoExt = ".info";
constexpr const char* kLockExt = ".lock";
constexpr size_t kMaxInfoBytes = 64 * 1024;

// mkdir -p with private folders: the copies hold the user's data.
bool MakeFolders(const std::string& path, std::string& reason) {
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    const std::string part = path.substr(0, pos);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      reason = std::strerror(errno);
      return false;
    }
  }
  return true;
}

// A lock file opened and locked without waiting; -1 when another program holds it.
int LockWithoutWaiting(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

// A file name may hold any byte but NUL, a line feed included; the info
// file keeps one value a line, so backslash and line feed are escaped.
std::string EscapedValue(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::string UnescapedValue(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      ++i;
      out += value[i] == 'n' ? '\n' : value[i];
    } else {
      out += value[i];
    }
  }
  return out;
}

std::string InfoValue(const std::string& info, const char* key) {
  const std::string prefix = std::string(key) + "=";
  size_t pos = 0;
  while (pos < info.size()) {
    size_t end = info.find('\n', pos);
    if (end == std::string::npos) end = info.size();
    if (info.compare(pos, prefix.size(), prefix) == 0)
      return UnescapedValue(info.substr(pos + prefix.size(), end - pos - prefix.size()));
    pos = end + 1;
  }
  return "";
}

}  // namespace

std::string RecoveryStore::DefaultFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string base;
  // Relative paths are to be ignored, as the XDG rules say.
  if (state && state[0] == '/') {
    base = state;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && home[0] ? home : "/tmp") + "/.local/state";
  }
  return base + "/dalvora/recovery";
}

RecoveryStore::RecoveryStore(std::string folder) : folder_(std::move(folder)) {
  static std::atomic<int> counter{0};
  id_ = Format("%ld-%ld-%d", static_cast<long>(getpid()), static_cast<long>(std::time(nullptr)),
               counter++);
}

RecoveryStore::~RecoveryStore() {
  for (const auto& [id, fd] : orphanLocks_) close(fd);
  if (lockFd_ >= 0) {
    // Without a copy the lock file has nothing left to guard.
    struct stat st;
    if (stat(CopyPath().c_str(), &st) != 0) unlink(FileOf(id_, kLockExt).c_str());
    close(lockFd_);
  }
}

std::string RecoveryStore::FileOf(const std::string& id, const char* ext) const {
  return folder_ + "/" + id + ext;
}

std::string RecoveryStore::CopyPath() const { return FileOf(id_, kCopyExt); }

std::string RecoveryStore::CopyBytes(const Workbook& wb) { return DataFileBytes(wb); }

std::string RecoveryStore::InfoBytes(const Workbook& wb) {
  return "name=" + EscapedValue(wb.Untitled ? std::string() : wb.FileName) + "\n";
}

bool RecoveryStore::TakeOwnLock(std::string& reason) {
  if (lockFd_ >= 0) return true;
  if (!MakeFolders(folder_, reason)) return false;
  lockFd_ = LockWithoutWaiting(FileOf(id_, kLockExt));
  if (lockFd_ < 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

bool RecoveryStore::Write(std::string_view copy, std::string_view info, std::string& reason) {
  if (!TakeOwnLock(reason)) return false;
  // The description first, so that a copy is never read with another's name.
  if (info != lastInfo_) {
    if (!WriteFileAtomically(FileOf(id_, kInfoExt), info, reason)) return false;
    lastInfo_.assign(info);
  }
  return WriteFileAtomically(CopyPath(), copy, reason);
}

bool RecoveryStore::Write(const Workbook& wb, std::string& reason) {
  return Write(CopyBytes(wb), InfoBytes(wb), reason);
}

void RecoveryStore::Discard() {
  unlink(CopyPath().c_str());
  unlink(FileOf(id_, kInfoExt).c_str());
  lastInfo_.clear();
}

std::vector<RecoveryCopy> RecoveryStore::FindOrphans() {
  std::vector<RecoveryCopy> found;
  DIR* dir = opendir(folder_.c_str());
  if (!dir) return found;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!EndsWith(name, kCopyExt)) continue;
    const std::string id = name.substr(0, name.size() - std::strlen(kCopyExt));
    if (id == id_ || orphanLocks_.count(id)) continue;
    // A running program holds its lock; a lock we can take has no owner.
    const int fd = LockWithoutWaiting(FileOf(id, kLockExt));
    if (fd < 0) continue;
    RecoveryCopy copy;
    copy.Id = id;
    copy.Path = FileOf(id, kCopyExt);
    struct stat st;
    // Another program may have taken the copy while we waited for its lock.
    if (stat(copy.Path.c_str(), &st) != 0) {
      close(fd);
      continue;
    }
    orphanLocks_[id] = fd;
    copy.WrittenAt = st.st_mtime;
    std::string info, reason;
    if (ReadWholeFile(FileOf(id, kInfoExt), kMaxInfoBytes, info, reason) == ReadStatus::Ok)
      copy.OriginalName = InfoValue(info, "name");
    found.push_back(std::move(copy));
  }
  closedir(dir);
  std::sort(found.begin(), found.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) {
    return a.WrittenAt != b.WrittenAt ? a.WrittenAt > b.WrittenAt : a.Id < b.Id;
  });
  return found;
}

void RecoveryStore::Remove(const RecoveryCopy& copy) {
  unlink(copy.Path.c_str());
  unlink(FileOf(copy.Id, kInfoExt).c_str());
  unlink(FileOf(copy.Id, kLockExt).c_str());
  Release(copy);
}

void RecoveryStore::Release(const RecoveryCopy& copy) {
  const auto it = orphanLocks_.find(copy.Id);
  if (it == orphanLocks_.end()) return;
  close(it->second);
  orphanLocks_.erase(it);
}

}  // namespace dalvora
