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

constexpr mode_t kPrivate = 0600;  // the copies hold the user's data

std::string Refused(const std::string& folder, const char* why) {
  return Format("復旧用のコピーのフォルダ「%s」は%s、使いません。\n保存していない作業の復旧用のコピーは作られません。",
                folder.c_str(), why);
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
  // Relative paths are to be ignored, as the XDG rules say.
  if (state && state[0] == '/') return std::string(state) + "/dalvora/recovery";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/dalvora/recovery";
  return {};
}

RecoveryStore::RecoveryStore(std::string folder) : folder_(std::move(folder)) {
  static std::atomic<int> counter{0};
  id_ = Format("%ld-%ld-%d", static_cast<long>(getpid()), static_cast<long>(std::time(nullptr)),
               counter++);
  if (folder_.empty())
    refusal_ = "ホームフォルダが分からないため（環境変数HOMEもXDG_STATE_HOMEもありません）、"
               "保存していない作業の復旧用のコピーは作られません。";
}

RecoveryStore::~RecoveryStore() {
  for (const auto& [id, fd] : orphanLocks_) close(fd);
  if (lockFd_ >= 0) {
    // Without a copy the lock file has nothing left to guard.
    struct stat st;
    if (fstatat(dirFd_, (id_ + kCopyExt).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      unlinkat(dirFd_, (id_ + kLockExt).c_str(), 0);
    close(lockFd_);
  }
  if (dirFd_ >= 0) close(dirFd_);
}

// The folder is opened once, without following a link, and judged on what
// was opened; from then on every name is looked up in it, so a folder
// swapped for a link later is never written through either.
bool RecoveryStore::OpenFolder(bool create, std::string& reason) {
  if (dirFd_ >= 0) return true;
  if (!refusal_.empty()) {
    reason = refusal_;
    return false;
  }
  if (create && !MakeFolders(folder_, reason)) return false;
  const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    struct stat st;
    if (lstat(folder_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      reason = refusal_ = Refused(folder_, "シンボリックリンクのため");
    } else {
      reason = std::strerror(err);
    }
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    reason = std::strerror(errno);
    close(fd);
    return false;
  }
  if (st.st_uid != geteuid()) {
    reason = refusal_ = Refused(folder_, (st.st_mode & 022) ? "他のユーザーのもので、ほかの人も書き込めるため"
                                                             : "他のユーザーのもののため");
    close(fd);
    return false;
  }
  if ((st.st_mode & 077) != 0 && fchmod(fd, 0700) != 0 && (st.st_mode & 022) != 0) {
    reason = refusal_ = Refused(folder_, "ほかの人も書き込めるうえ、それを直せないため");
    close(fd);
    return false;
  }
  dirFd_ = fd;
  return true;
}

std::string RecoveryStore::FileOf(const std::string& id, const char* ext) const {
  return folder_ + "/" + id + ext;
}

std::string RecoveryStore::CopyPath() const { return FileOf(id_, kCopyExt); }

std::string RecoveryStore::CopyBytes(const Workbook& wb) { return DataFileBytes(wb); }

std::string RecoveryStore::InfoBytes(const Workbook& wb) {
  return "name=" + EscapedValue(wb.Untitled ? std::string() : wb.FileName) + "\n";
}

// A lock file opened and locked without waiting; -1 when another program
// holds it, or when the name is a link, which is never followed.
int RecoveryStore::LockWithoutWaiting(const std::string& name) const {
  const int fd = openat(dirFd_, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kPrivate);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool RecoveryStore::TakeOwnLock(std::string& reason) {
  if (lockFd_ >= 0) return true;
  if (!OpenFolder(true, reason)) return false;
  lockFd_ = LockWithoutWaiting(id_ + kLockExt);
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
    if (!WriteFileAtomicallyAt(dirFd_, folder_, id_ + kInfoExt, info, kPrivate, reason)) return false;
    lastInfo_.assign(info);
  }
  return WriteFileAtomicallyAt(dirFd_, folder_, id_ + kCopyExt, copy, kPrivate, reason);
}

bool RecoveryStore::Write(const Workbook& wb, std::string& reason) {
  return Write(CopyBytes(wb), InfoBytes(wb), reason);
}

void RecoveryStore::Discard() {
  if (dirFd_ >= 0) {
    unlinkat(dirFd_, (id_ + kCopyExt).c_str(), 0);
    unlinkat(dirFd_, (id_ + kInfoExt).c_str(), 0);
  }
  lastInfo_.clear();
}

std::vector<RecoveryCopy> RecoveryStore::FindOrphans() {
  std::vector<RecoveryCopy> found;
  std::string reason;
  if (!OpenFolder(false, reason)) return found;
  const int listFd = dup(dirFd_);
  DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
  if (!dir) {
    if (listFd >= 0) close(listFd);
    return found;
  }
  rewinddir(dir);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!EndsWith(name, kCopyExt)) continue;
    const std::string id = name.substr(0, name.size() - std::strlen(kCopyExt));
    if (id == id_ || orphanLocks_.count(id)) continue;
    struct stat st;
    // Only a file of our own is a copy: never a link, nor one that another
    // user put there.
    if (fstatat(dirFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != geteuid())
      continue;
    // A running program holds its lock; a lock we can take has no owner.
    const int fd = LockWithoutWaiting(id + kLockExt);
    if (fd < 0) continue;
    RecoveryCopy copy;
    copy.Id = id;
    copy.Path = FileOf(id, kCopyExt);
    // Another program may have taken the copy while we waited for its lock.
    if (fstatat(dirFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      continue;
    }
    orphanLocks_[id] = fd;
    copy.WrittenAt = st.st_mtime;
    std::string info;
    if (ReadWholeFileAt(dirFd_, id + kInfoExt, kMaxInfoBytes, info, reason) == ReadStatus::Ok)
      copy.OriginalName = InfoValue(info, "name");
    found.push_back(std::move(copy));
  }
  closedir(dir);
  std::sort(found.begin(), found.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) {
    return a.WrittenAt != b.WrittenAt ? a.WrittenAt > b.WrittenAt : a.Id < b.Id;
  });
  return found;
}

bool RecoveryStore::ReadCopy(const RecoveryCopy& copy, size_t maxBytes, std::string& bytes,
                             std::string& reason) const {
  if (dirFd_ < 0) {
    reason = std::strerror(EBADF);
    return false;
  }
  switch (ReadWholeFileAt(dirFd_, copy.Id + kCopyExt, maxBytes, bytes, reason)) {
    case ReadStatus::Ok: return true;
    case ReadStatus::TooLarge: reason = "ファイルが大きすぎます。"; return false;
    default: return false;
  }
}

void RecoveryStore::Remove(const RecoveryCopy& copy) {
  if (dirFd_ >= 0)
    for (const char* ext : {kCopyExt, kInfoExt, kLockExt}) unlinkat(dirFd_, (copy.Id + ext).c_str(), 0);
  Release(copy);
}

void RecoveryStore::Release(const RecoveryCopy& copy) {
  const auto it = orphanLocks_.find(copy.Id);
  if (it == orphanLocks_.end()) return;
  close(it->second);
  orphanLocks_.erase(it);
}

}  // namespace dalvora
