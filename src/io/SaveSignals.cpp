#include "io/SaveSignals.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dalvora {
namespace {

// Read by the signal handler: a fixed buffer, published through the flag.
char g_tempPath[4096];
volatile std::sig_atomic_t g_hasTempPath = 0;

void OnEndingSignal(int sig) {
  int saved = errno;
  if (g_hasTempPath) unlink(g_tempPath);
  errno = saved;
  // The handler was reset to the default on entry (SA_RESETHAND): the signal
  // now ends the program as it would have without us.
  raise(sig);
}

}  // namespace

void ProtectSavesFromSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  for (int sig : {SIGTERM, SIGINT}) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) != 0) continue;
    if (old.sa_handler != SIG_DFL || (old.sa_flags & SA_SIGINFO)) continue;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnEndingSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
  }
}

void SetPendingTempFile(const char* path) {
  g_hasTempPath = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (!path) return;
  size_t n = std::strlen(path);
  if (n >= sizeof g_tempPath) return;
  std::memcpy(g_tempPath, path, n + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_hasTempPath = 1;
}

namespace {

// The longest process id that TempFileOwner reads back.
constexpr size_t kPidDigits = 10;

size_t NameLimit(long n) { return n > 0 ? static_cast<size_t>(n) : NAME_MAX; }

// What stands for `base` in the temporary name: the name itself, or, where
// ".NAME.PID-XXXXXX" would pass the folder's limit for a name, a head of it
// and a hash of the whole. So every name the folder allows can be saved, and
// two long names with the same head never remove each other's leftovers.
std::string TempKey(size_t limit, const std::string& base) {
  const size_t fixed = 2 + kPidDigits + 7;  // the two dots, the id, "-XXXXXX"
  if (base.size() + fixed <= limit) return base;
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : base) hash = (hash ^ c) * 16777619u;
  char tag[16];
  std::snprintf(tag, sizeof tag, "~%08x", static_cast<unsigned>(hash));
  size_t head = limit > fixed + 9 ? limit - fixed - 9 : 0;
  // Not in the middle of a UTF-8 character, so the name still reads.
  while (head > 0 && (static_cast<unsigned char>(base[head]) & 0xC0) == 0x80) --head;
  return base.substr(0, head) + tag;
}

std::string TempFilePrefix(size_t limit, const std::string& base) {
  return "." + TempKey(limit, base) + "." + std::to_string(getpid()) + "-";
}

}  // namespace

std::string TempFileTemplate(const std::string& folder, const std::string& base) {
  return folder + "/" + TempFilePrefix(NameLimit(pathconf(folder.c_str(), _PC_NAME_MAX)), base) + "XXXXXX";
}

std::string TempFilePrefixAt(int dirFd, const std::string& base) {
  return TempFilePrefix(NameLimit(fpathconf(dirFd, _PC_NAME_MAX)), base);
}

namespace {

// The process id in a name made by TempFileTemplate for `base`, or 0.
pid_t TempFileOwner(const char* name, const std::string& base) {
  size_t n = std::strlen(name);
  if (n < base.size() + 2 || name[0] != '.' || std::strncmp(name + 1, base.c_str(), base.size()) != 0 ||
      name[base.size() + 1] != '.')
    return 0;
  const char* p = name + base.size() + 2;
  long pid = 0;
  const char* digits = p;
  while (*p >= '0' && *p <= '9' && p - digits < 10) pid = pid * 10 + (*p++ - '0');
  if (p == digits || *p != '-' || std::strlen(p + 1) != 6) return 0;
  for (const char* q = p + 1; *q; ++q)
    if (!((*q >= '0' && *q <= '9') || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z'))) return 0;
  return static_cast<pid_t>(pid);
}

}  // namespace

void RemoveStaleTempFilesAt(int dirFd, const std::string& name) {
  const std::string base = TempKey(NameLimit(fpathconf(dirFd, _PC_NAME_MAX)), name);
  const int listFd = dup(dirFd);
  if (listFd < 0) return;
  DIR* dir = fdopendir(listFd);
  if (!dir) {
    close(listFd);
    return;
  }
  rewinddir(dir);
  while (dirent* entry = readdir(dir)) {
    pid_t pid = TempFileOwner(entry->d_name, base);
    if (pid <= 0 || pid == getpid()) continue;
    // A process of that id that runs, even one of another user, keeps it.
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat st;
    if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != geteuid())
      continue;
    unlinkat(dirFd, entry->d_name, 0);
  }
  closedir(dir);
}

void RemoveStaleTempFiles(const std::string& folder, const std::string& name) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  RemoveStaleTempFilesAt(fd, name);
  close(fd);
}

}  // namespace dalvora
