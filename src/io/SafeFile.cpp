#include "io/SafeFile.h"

#include "io/FileKind.h"
#include "io/SaveSignals.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dalvora {
namespace {

long g_failAfter = -1;
void (*g_midSaveHook)() = nullptr;

std::string SystemReason(int err) { return std::strerror(err); }

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a save really replaces: the end of a chain of symbolic links, so
// that the link itself stays a link. A dangling link names the file to create.
std::string ResolveTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char buffer[PATH_MAX];
    ssize_t n = readlink(current.c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) return current;
    std::string link(buffer, static_cast<size_t>(n));
    current = link[0] == '/' ? link : FolderOf(current) + "/" + link;
  }
  return current;
}

mode_t CreationMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view bytes, int& err) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  size_t written = 0;
  while (left > 0) {
    size_t chunk = left;
    if (g_failAfter >= 0) {
      size_t allowed = static_cast<size_t>(g_failAfter) > written
                           ? static_cast<size_t>(g_failAfter) - written
                           : 0;
      if (allowed == 0) {
        err = EIO;
        return false;
      }
      if (chunk > allowed) chunk = allowed;
    }
    ssize_t n = write(fd, p, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
    written += static_cast<size_t>(n);
  }
  return true;
}

// The temporary file's mode and bytes, on disk before it is closed: only
// then may it take the name of the file it replaces.
bool FillAndClose(int fd, mode_t mode, std::string_view bytes, int& err) {
  bool ok = fchmod(fd, mode) == 0 || (err = errno, false);
  ok = ok && WriteAll(fd, bytes, err);
  if (ok && g_midSaveHook) g_midSaveHook();
  ok = ok && (fsync(fd) == 0 || (err = errno, false));
  if (close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  return ok;
}

// One save at a time: the signal handler knows a single temporary file, and
// recovery copies are written from a worker thread while the user may save.
std::mutex g_oneSaveAtATime;

}  // namespace

void InjectWriteFailureAfter(long bytes) { g_failAfter = bytes; }

void SetMidSaveHook(void (*hook)()) { g_midSaveHook = hook; }

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason) {
  const std::string target = ResolveTarget(path);
  const std::string folder = FolderOf(target);
  size_t slash = target.find_last_of('/');
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) {
    reason = SystemReason(EISDIR);
    return false;
  }

  struct stat existing;
  bool exists = stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) {
    // A loop of symbolic links, or a path through something that is no
    // folder: nothing there may be replaced by a new file.
    reason = errno == ELOOP ? "シンボリックリンクが循環しています。" : SystemReason(errno);
    return false;
  }
  if (exists) {
    reason = NotAFileReason(existing.st_mode);
    if (reason.empty()) reason = ReadOnlyReason(existing);
    if (!reason.empty()) return false;
  }

  std::lock_guard<std::mutex> saving(g_oneSaveAtATime);
  RemoveStaleTempFiles(folder, base);
  std::string temp = TempFileTemplate(folder, base);
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    reason = SystemReason(errno);
    return false;
  }
  SetPendingTempFile(temp.c_str());
  // The replacement keeps the owner and group of the file it replaces where
  // the system lets us: both for root, the group for a group of this user.
  if (exists && (existing.st_uid != geteuid() || existing.st_gid != getegid())) {
    int kept = fchown(fd, existing.st_uid, existing.st_gid);
    if (kept != 0) kept = fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
    (void)kept;  // otherwise the new file is ours, as any new file would be
  }
  int err = 0;
  mode_t mode = exists ? (existing.st_mode & 07777) : CreationMode();
  bool ok = FillAndClose(fd, mode, bytes, err);
  ok = ok && (rename(temp.c_str(), target.c_str()) == 0 || (err = errno, false));
  if (!ok) {
    unlink(temp.c_str());
    SetPendingTempFile(nullptr);
    reason = SystemReason(err);
    return false;
  }
  SetPendingTempFile(nullptr);
  // The rename is durable only once the folder's entry is on disk.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

bool WriteFileAtomicallyAt(int dirFd, const std::string& folder, const std::string& name, std::string_view bytes,
                           mode_t mode, std::string& reason) {
  std::lock_guard<std::mutex> saving(g_oneSaveAtATime);
  RemoveStaleTempFilesAt(dirFd, name);
  const std::string prefix = TempFilePrefixAt(dirFd, name);
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      reason = SystemReason(errno);
      return false;
    }
    temp = prefix;
    for (unsigned char r : random) temp += kLetters[r % 62];
    fd = openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) {
      reason = SystemReason(errno);
      return false;
    }
  }
  if (fd < 0) {
    reason = SystemReason(EEXIST);
    return false;
  }
  const std::string tempPath = folder + "/" + temp;
  SetPendingTempFile(tempPath.c_str());
  int err = 0;
  // Exactly `mode`, whatever the umask.
  bool ok = FillAndClose(fd, mode, bytes, err);
  // renameat replaces whatever has the name, a link included, and never
  // writes through it.
  ok = ok && (renameat(dirFd, temp.c_str(), dirFd, name.c_str()) == 0 || (err = errno, false));
  if (!ok) unlinkat(dirFd, temp.c_str(), 0);
  SetPendingTempFile(nullptr);
  if (!ok) {
    reason = SystemReason(err);
    return false;
  }
  fsync(dirFd);
  return true;
}

namespace {

ReadStatus ReadOpened(int fd, size_t maxBytes, std::string& out, std::string& reason);

}  // namespace

ReadStatus ReadWholeFileAt(int dirFd, const std::string& name, size_t maxBytes, std::string& out,
                          std::string& reason) {
  out.clear();
  const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) {
    reason = errno == ELOOP ? "シンボリックリンクです。" : SystemReason(errno);
    return ReadStatus::CannotOpen;
  }
  return ReadOpened(fd, maxBytes, out, reason);
}

ReadStatus ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out,
                         std::string& reason) {
  out.clear();
  // O_NONBLOCK: opening a FIFO must not wait for a writer; the file's kind
  // is checked on what was opened, so a name swapped meanwhile is no way in.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    reason = SystemReason(errno);
    return ReadStatus::CannotOpen;
  }
  return ReadOpened(fd, maxBytes, out, reason);
}

namespace {

ReadStatus ReadOpened(int fd, size_t maxBytes, std::string& out, std::string& reason) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    reason = SystemReason(errno);
    close(fd);
    return ReadStatus::CannotRead;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = NotAFileReason(st.st_mode);
    close(fd);
    return ReadStatus::CannotOpen;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    close(fd);
    return ReadStatus::TooLarge;
  }
  out.reserve(static_cast<size_t>(st.st_size));
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      reason = SystemReason(errno);
      close(fd);
      out.clear();
      return ReadStatus::CannotRead;
    }
    if (n == 0) break;
    if (out.size() + static_cast<size_t>(n) > maxBytes) {
      close(fd);
      out.clear();
      return ReadStatus::TooLarge;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return ReadStatus::Ok;
}

}  // namespace

}  // namespace dalvora
