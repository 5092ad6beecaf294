// Names that are no regular file, and files the user may not write: refused
// at once with a message, never read forever nor replaced.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "ChildProcess.h"
#include "IoTestSupport.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "io/DataFile.h"
#include "io/ResultsFile.h"
#include "io/SafeFile.h"
#include "model/Cp932.h"
#include "model/Workbook.h"

namespace dalvora::test {
namespace {

const char* const kFifo = "名前付きパイプ（FIFO）で、通常のファイルではありません。";
const char* const kSocket = "ソケットで、通常のファイルではありません。";
const char* const kDevice = "デバイスで、通常のファイルではありません。";
const char* const kFolder = "フォルダです。";

void MakeSocket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
  close(fd);  // the socket's name stays in the folder
}

// Every kind under a data-file name and a text-file name; a FIFO without a
// writer would block an ordinary open, so the load runs in a child that is
// killed if it takes longer than a few seconds.
TEST(FileKind, LoadingRefusesWhatIsNoRegularFileAtOnce) {
  ScratchDir dir;
  ASSERT_EQ(0, mkfifo(dir.Path("pipe.dlv").c_str(), 0600));
  ASSERT_EQ(0, mkfifo(dir.Path("pipe.csv").c_str(), 0600));
  MakeSocket(dir.Path("sock.csv"));
  ASSERT_EQ(0, mkdir(dir.Path("folder.dlv").c_str(), 0700));
  ASSERT_EQ(0, mkdir(dir.Path("folder.csv").c_str(), 0700));
  ASSERT_EQ(0, symlink("/dev/zero", dir.Path("zero.dlv").c_str()));
  struct Case { std::string name; const char* reason; };
  for (const Case& c : {Case{dir.Path("pipe.dlv"), kFifo}, Case{dir.Path("pipe.csv"), kFifo},
                        Case{dir.Path("sock.csv"), kSocket}, Case{dir.Path("folder.dlv"), kFolder},
                        Case{dir.Path("folder.csv"), kFolder}, Case{dir.Path("zero.dlv"), kDevice},
                        Case{"/dev/zero", kDevice}}) {
    ChildResult r = RunInChild([&](const auto& say) {
      auto wb = Sheet({{"keep", "1"}});
      ScriptedHost host;
      bool loaded = LoadFile(*wb, host, c.name);
      say(std::string(loaded ? "loaded" : "refused") + "|" + wb->Columns[1].CellText(0) + "|" +
          wb->FileName);
      for (const std::string& t : host.Texts()) say("|" + t);
    }, 5);
    ASSERT_FALSE(r.timedOut) << c.name;
    EXPECT_EQ("refused|keep|" + std::string("|ファイル「") + c.name + "」を開けませんでした。\n" + c.reason,
              r.said)
        << c.name;
  }
}

// The reader itself never waits on a FIFO either, whatever the name said
// when it was looked at first.
TEST(FileKind, ReadingAFifoReturnsAtOnce) {
  ScratchDir dir;
  ASSERT_EQ(0, mkfifo(dir.Path("p").c_str(), 0600));
  ChildResult r = RunInChild([&](const auto& say) {
    std::string bytes, reason;
    ReadStatus s = ReadWholeFile(dir.Path("p"), 100, bytes, reason);
    say(std::to_string(static_cast<int>(s)) + " " + reason);
  }, 5);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(std::to_string(static_cast<int>(ReadStatus::CannotOpen)) + " " + kFifo, r.said);
}

TEST(FileKind, SavingOverWhatIsNoRegularFileOrALinkLoopRefuses) {
  ScratchDir dir;
  ASSERT_EQ(0, mkfifo(dir.Path("pipe.dlv").c_str(), 0600));
  MakeSocket(dir.Path("sock.dlv"));
  ASSERT_EQ(0, mkdir(dir.Path("folder.dlv").c_str(), 0700));
  ASSERT_EQ(0, symlink("loop-b.dlv", dir.Path("loop-a.dlv").c_str()));
  ASSERT_EQ(0, symlink("loop-a.dlv", dir.Path("loop-b.dlv").c_str()));
  ASSERT_EQ(0, symlink("self.dlv", dir.Path("self.dlv").c_str()));
  const std::string before = dir.Listing();
  struct Case { const char* name; const char* reason; mode_t kind; };
  for (const Case& c : {Case{"pipe.dlv", kFifo, S_IFIFO}, Case{"sock.dlv", kSocket, S_IFSOCK},
                        Case{"folder.dlv", kFolder, S_IFDIR},
                        Case{"loop-a.dlv", "シンボリックリンクが循環しています。", S_IFLNK},
                        Case{"self.dlv", "シンボリックリンクが循環しています。", S_IFLNK}}) {
    auto wb = Sheet({{"x", "1"}});
    wb->Modified = true;
    ScriptedHost host;
    std::string name = dir.Path(c.name);
    EXPECT_FALSE(WriteDataFile(*wb, host, name)) << c.name;
    EXPECT_TRUE(wb->Modified);
    EXPECT_EQ(std::vector<std::string>{"ファイル「" + dir.Path(c.name) + "」を保存できませんでした。\n" +
                                       c.reason},
              host.Texts());
    struct stat st;
    ASSERT_EQ(0, lstat(dir.Path(c.name).c_str(), &st)) << c.name;
    EXPECT_EQ(c.kind, st.st_mode & S_IFMT) << c.name;
    EXPECT_EQ(before, dir.Listing()) << c.name;
  }
}

std::string SaveMessage(const std::string& path, bool results) {
  return results ? "統計結果をファイル「" + path + "」に保存できませんでした。\n読み取り専用のファイルです。"
                 : "ファイル「" + path + "」を保存できませんでした。\n読み取り専用のファイルです。";
}

// Judged by the permission bits as any user sees them, so the test holds for
// root too (which the system would let write anything).
TEST(FileKind, ReadOnlyFilesAreNotReplaced) {
  ScratchDir dir;
  for (bool results : {false, true}) {
    const std::string path = dir.Path(results ? "r.txt" : "d.dlv");
    WriteBytes(path, "old");
    ASSERT_EQ(0, chmod(path.c_str(), 0444));
    auto wb = Sheet({{"x", "1"}});
    wb->Results.SetText("new");
    ScriptedHost host;
    if (results) {
      host.Files = {path};
      EXPECT_FALSE(SaveResultsAsText(*wb, host));
    } else {
      std::string name = path;
      EXPECT_FALSE(WriteDataFile(*wb, host, name));
    }
    EXPECT_EQ(std::vector<std::string>{SaveMessage(path, results)}, host.Texts());
    EXPECT_EQ("old", ReadBytes(path));
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(0444u, st.st_mode & 0777);
  }
  EXPECT_EQ("d.dlv r.txt", dir.Listing());
}

// Another user's file in one's own folder: the folder would let the save
// replace it (and take it over). Only root can make such a file here.
TEST(FileKind, AnotherUsersFileIsNotReplacedAndOwnersAreKept) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  ScratchDir dir;
  const uid_t nobody = 65534;
  const std::string theirs = dir.Path("theirs.dlv");
  WriteBytes(theirs, "old");
  ASSERT_EQ(0, chown(theirs.c_str(), nobody, nobody));
  ASSERT_EQ(0, chmod(theirs.c_str(), 0644));
  auto wb = Sheet({{"x", "1"}});
  ScriptedHost host;
  std::string name = theirs;
  EXPECT_FALSE(WriteDataFile(*wb, host, name));
  EXPECT_EQ(std::vector<std::string>{"ファイル「" + theirs +
                                     "」を保存できませんでした。\n読み取り専用のファイルです（他のユーザーのファイルで、書き込む権限がありません）。"},
            host.Texts());
  EXPECT_EQ("old", ReadBytes(theirs));

  // Writable for us: replaced, and owner and group stay as they were.
  struct Case { uid_t uid; gid_t gid; mode_t mode; };
  for (const Case& c : {Case{nobody, nobody, 0666}, Case{0, nobody, 0640}}) {
    ASSERT_EQ(0, chmod(theirs.c_str(), c.mode));
    ASSERT_EQ(0, chown(theirs.c_str(), c.uid, c.gid));
    ScriptedHost ok;
    name = theirs;
    ASSERT_TRUE(WriteDataFile(*wb, ok, name));
    struct stat st;
    ASSERT_EQ(0, stat(theirs.c_str(), &st));
    EXPECT_EQ(c.uid, st.st_uid);
    EXPECT_EQ(c.gid, st.st_gid);
    EXPECT_EQ(c.mode, st.st_mode & 0777);
    EXPECT_EQ(DataFileBytes(*wb), ReadBytes(theirs));
  }
  EXPECT_EQ("theirs.dlv", dir.Listing());
}

// As any user: the group of one's own file stays when one belongs to it.
TEST(FileKind, SaveKeepsTheGroupOfTheUsersOwnFile) {
  gid_t other = 0;
  if (geteuid() == 0) {
    other = 65534;
  } else {
    gid_t groups[64];
    int n = getgroups(64, groups);
    for (int i = 0; i < n && other == 0; ++i)
      if (groups[i] != getegid()) other = groups[i];
    if (other == 0) GTEST_SKIP() << "the user belongs to one group only";
  }
  ScratchDir dir;
  const std::string path = dir.Path("mine.dlv");
  WriteBytes(path, "old");
  ASSERT_EQ(0, chown(path.c_str(), static_cast<uid_t>(-1), other));
  auto wb = Sheet({{"x", "1"}});
  ScriptedHost host;
  std::string name = path;
  ASSERT_TRUE(WriteDataFile(*wb, host, name));
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(geteuid(), st.st_uid);
  EXPECT_EQ(other, st.st_gid);
}

}  // namespace
}  // namespace dalvora::test
