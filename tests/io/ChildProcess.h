// Runs a part of a test in a forked child, so that a test of something that
// could hang, or that changes the process (limits, signal handlers), can
// neither hang nor leak into the other tests.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

namespace dalvora::test {

struct ChildResult {
  bool timedOut = false;
  bool exited = false;   // with exitCode; otherwise killed by termSignal
  int exitCode = -1;
  int termSignal = 0;
  std::string said;      // what the child passed to its `say`
};

// Forks; the child runs body(say) and exits 0. `say` sends text to the
// parent. `whileRunning`, when given, runs in the parent once the child has
// said its first text (with the child's pid). The child is killed after
// `seconds`.
ChildResult RunInChild(const std::function<void(const std::function<void(const std::string&)>& say)>& body,
                       int seconds = 10,
                       const std::function<void(pid_t)>& whileRunning = nullptr);

}  // namespace dalvora::test
