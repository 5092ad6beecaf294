#include "ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace dalvora::test {
namespace {

long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

}  // namespace

ChildResult RunInChild(const std::function<void(const std::function<void(const std::string&)>& say)>& body,
                       int seconds, const std::function<void(pid_t)>& whileRunning) {
  ChildResult r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const int out = fds[1];
    body([out](const std::string& text) {
      const char* p = text.data();
      size_t left = text.size();
      while (left > 0) {
        ssize_t n = write(out, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
      }
    });
    _exit(0);
  }
  close(fds[1]);
  const long deadline = NowMs() + seconds * 1000L;
  bool told = false;
  char buffer[4096];
  for (;;) {
    long left = deadline - NowMs();
    if (left <= 0) {
      r.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    r.said.append(buffer, static_cast<size_t>(n));
    if (!told && whileRunning) {
      told = true;
      whileRunning(pid);
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.exited = WIFEXITED(status);
  r.exitCode = r.exited ? WEXITSTATUS(status) : -1;
  r.termSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return r;
}

}  // namespace dalvora::test
