// Saves cut short by the file-size limit or by SIGTERM and SIGINT leave the
// old file and no temporary file; a temporary file left by a killed process
// is cleared by the next save of the same file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "IoTestSupport.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "io/DataFile.h"
#include "io/SafeFile.h"
#include "io/SaveSignals.h"
#include "model/Workbook.h"

namespace dalvora::test {
namespace {

std::unique_ptr<Workbook> BigWorkbook() {
  auto wb = Sheet({{"x", "1", "2", "3"}, {"y", "4", "5", "6"}});
  wb->Results.SetText(std::string(9000, 'r'));
  return wb;
}

TEST(SaveSignals, SaveBeyondTheFileSizeLimitFailsAndIsReported) {
  ScratchDir dir;
  const std::string path = dir.Path("keep.dlv");
  WriteBytes(path, "old");
  ChildResult r = RunInChild([&](const auto& say) {
    ProtectSavesFromSignals();
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    auto wb = BigWorkbook();
    ScriptedHost host;
    std::string name = path;
    say(WriteDataFile(*wb, host, name) ? "saved" : "refused");
    for (const std::string& t : host.Texts()) say("|" + t);
  });
  ASSERT_FALSE(r.timedOut);
  EXPECT_TRUE(r.exited) << "killed by signal " << r.termSignal;
  EXPECT_EQ("refused|ファイル「" + path + "」を保存できませんでした。\nFile too large", r.said);
  EXPECT_EQ("old", ReadBytes(path));
  EXPECT_EQ("keep.dlv", dir.Listing());
}

const std::function<void(const std::string&)>* g_say = nullptr;

// Stops the save with its temporary file written, until the parent acts.
void TellAndWait() {
  (*g_say)("w");
  for (;;) pause();
}

// A child saves a workbook over `path`; `hook` runs in the middle of the
// save, and the parent then sends `sig` once the child has said so.
ChildResult SaveKilledMidway(const std::string& path, void (*hook)(), int sig,
                             const std::function<void()>& beforeKill = {}) {
  return RunInChild(
      [&](const std::function<void(const std::string&)>& say) {
        ProtectSavesFromSignals();
        g_say = &say;
        SetMidSaveHook(hook);
        auto wb = BigWorkbook();
        ScriptedHost host;
        std::string name = path;
        WriteDataFile(*wb, host, name);
      },
      10,
      [&](pid_t child) {
        if (beforeKill) beforeKill();
        kill(child, sig);
      });
}

TEST(SaveSignals, TerminatedMidSaveLeavesTheOldFileAndNoTemporaryFile) {
  for (int sig : {SIGTERM, SIGINT}) {
    ScratchDir dir;
    const std::string path = dir.Path("keep.dlv");
    WriteBytes(path, "old");
    std::string midSave;
    ChildResult r = SaveKilledMidway(path, TellAndWait, sig, [&] { midSave = dir.Listing(); });
    ASSERT_FALSE(r.timedOut) << sig;
    EXPECT_EQ(sig, r.termSignal);
    EXPECT_TRUE(std::regex_match(midSave, std::regex(R"(\.keep\.dlv\.[0-9]+-[A-Za-z0-9]{6} keep\.dlv)")))
        << midSave;
    EXPECT_EQ("old", ReadBytes(path)) << sig;
    EXPECT_EQ("keep.dlv", dir.Listing()) << sig;
  }
}

std::string g_otherTarget;

// As TellAndWait, but first a second save (a recovery copy's, from another
// thread) tries to run while this one is in the middle.
void SecondSaveThenTellAndWait() {
  std::thread([] {
    std::string reason;
    WriteFileAtomically(g_otherTarget, "other", reason);
  }).detach();
  usleep(200 * 1000);
  TellAndWait();
}

// The signal handler knows one temporary file: a save from another thread
// must neither take its place nor clear it while the first is in progress.
TEST(SaveSignals, SaveFromAnotherThreadWaitsAndTheTemporaryFileIsStillRemoved) {
  ScratchDir dir;
  const std::string path = dir.Path("keep.dlv");
  WriteBytes(path, "old");
  g_otherTarget = dir.Path("other.dlv");
  ChildResult r = SaveKilledMidway(path, SecondSaveThenTellAndWait, SIGTERM);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(SIGTERM, r.termSignal);
  EXPECT_EQ("old", ReadBytes(path));
  EXPECT_EQ("keep.dlv", dir.Listing());
}

pid_t DeadPid() {
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

TEST(SaveSignals, StaleTemporaryFilesOfTheTargetAreRemoved) {
  ScratchDir dir;
  const std::string dead = std::to_string(DeadPid());
  const std::string alive = std::to_string(getppid());
  const std::string stale = ".keep.dlv." + dead + "-abc123";
  // A running process's, one without the process id, another target's, and
  // one not in the program's own shape.
  std::vector<std::string> kept = {".keep.dlv." + alive + "-abc123", ".keep.dlv.abc123",
                                   ".other.dlv." + dead + "-abc123", ".keep.dlv." + dead + "-abc123x"};
  for (const std::string& name : kept) WriteBytes(dir.Path(name), "half");
  WriteBytes(dir.Path(stale), "half");
  auto wb = Sheet({{"x", "1"}});
  ScriptedHost host;
  std::string name = dir.Path("keep.dlv");
  ASSERT_TRUE(WriteDataFile(*wb, host, name));
  kept.push_back("keep.dlv");
  std::sort(kept.begin(), kept.end());
  std::string expected;
  for (const std::string& k : kept) expected += (expected.empty() ? "" : " ") + k;
  EXPECT_EQ(expected, dir.Listing());
}

// Every name the folder allows can be saved: the temporary name is shortened
// to fit, and still tells its own target's leftovers from another's.
TEST(SaveSignals, LongestNamesAreSavedAndTheirLeftoversToldApart) {
  ScratchDir dir;
  const std::string head(240, 'a');
  const std::string first = head + "-first.dlv", second = head + "-second.dlv";  // 250 and 251 bytes
  const std::string longest = std::string(251, 'b') + ".txt";                   // 255
  std::string reason;
  for (const std::string& name : {first, second, longest}) {
    ASSERT_TRUE(WriteFileAtomically(dir.Path(name), "data", reason)) << name.size() << ": " << reason;
    EXPECT_EQ("data", ReadBytes(dir.Path(name)));
  }
  // The leftovers of a killed save of each, in the names a save makes.
  auto leftover = [&](const std::string& name) {
    std::string temp = TempFileTemplate(dir.Dir().string(), name);
    temp = temp.substr(temp.find_last_of('/') + 1);
    EXPECT_LE(temp.size(), 255u);
    const std::string own = "." + std::to_string(getpid()) + "-XXXXXX";
    EXPECT_EQ(own, temp.substr(temp.size() - own.size()));
    temp = temp.substr(0, temp.size() - own.size()) + "." + std::to_string(DeadPid()) + "-abc123";
    WriteBytes(dir.Path(temp), "half");
    return temp;
  };
  const std::string staleFirst = leftover(first), staleSecond = leftover(second);
  EXPECT_NE(staleFirst, staleSecond);
  ASSERT_TRUE(WriteFileAtomically(dir.Path(first), "again", reason)) << reason;
  EXPECT_FALSE(std::filesystem::exists(dir.Path(staleFirst)));
  EXPECT_TRUE(std::filesystem::exists(dir.Path(staleSecond)));
  EXPECT_EQ("again", ReadBytes(dir.Path(first)));
}

}  // namespace
}  // namespace dalvora::test
