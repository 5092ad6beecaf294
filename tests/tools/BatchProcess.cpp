/*
 * Starts a program as a child process, waits for it with a time limit and returns its exit status
 * and both output streams. RunBatchProgram and RunShellCommand only prepare arguments and
 * environment; Exec does the rest. Output goes through two fixed file names in the scratch folder,
 * so runs that share a folder must follow one another.
 */
#include "BatchProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace dalvora::test {
namespace fs = std::filesystem;
namespace {

// Runs `program` with `argv` and `env`, output in files in `scratch`; killed
// after 20 s so that a run that blocks fails instead of hanging the tests.
BatchRun Exec(const std::string& program, std::vector<std::string> args, char** env, const fs::path& scratch) {
  // The pointers lead into args, which must not change before execve.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string outPath = (scratch / "stdout").string(), errPath = (scratch / "stderr").string();
  BatchRun r;
  pid_t pid = fork();
  if (pid == 0) {
    int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise run or be written twice.
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
    execve(program.c_str(), argv.data(), env);
    _exit(127);
  }
  if (pid > 0) {
    int wstatus = 0;
    for (int waited = 0; waitpid(pid, &wstatus, WNOHANG) == 0; waited += 5) {
      if (waited >= 20000) {
        kill(pid, SIGKILL);
        // Collects the killed child so that no zombie stays; its status is not a normal exit, so
        // r.status becomes -1.
        waitpid(pid, &wstatus, 0);
        break;
      }
      usleep(5000);
    }
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  r.out = SlurpFile(outPath);
  r.err = SlurpFile(errPath);
  return r;
}

}  // namespace

std::string SlurpFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

BatchRun RunBatchProgram(const std::vector<std::string>& args, const fs::path& scratch) {
  const std::string program = DALVORA_BINARY_DIR "/tools/dalvora-batch";
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  return Exec(program, argv, environ, scratch);
}

BatchRun RunShellCommand(const std::string& commandLine, const fs::path& scratch) {
  std::vector<std::string> env;
  const char* path = std::getenv("PATH");
  env.push_back(std::string("PATH=" DALVORA_BINARY_DIR "/tools:") + (path ? path : "/usr/bin:/bin"));
  // The inherited PATH is left out, so the child sees a single entry, the one made above.
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("PATH=", 0) != 0) env.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  return Exec("/bin/sh", {"sh", "-c", commandLine}, envp.data(), scratch);
}

ScratchFolder::ScratchFolder() {
  // mkdtemp writes the final name over the X's, so the pattern has to be a modifiable string.
  std::string pattern = (fs::temp_directory_path() / "dalvora-json-XXXXXX").string();
  Dir = mkdtemp(pattern.data());
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The error_code form does not throw on a file system error, which matters inside a destructor.
  fs::remove_all(Dir, ec);
}

}  // namespace dalvora::test
