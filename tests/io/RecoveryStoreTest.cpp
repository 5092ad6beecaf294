#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>

#include "IoTestSupport.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "io/DataFile.h"
#include "io/RecoveryOffer.h"
#include "io/RecoveryStore.h"

namespace dalvora::test {
namespace {

namespace fs = std::filesystem;

// The list dialog, scripted: records what each call showed, answers in turn
// (Keep once the script is done).
struct ScriptedChooser : RecoveryChooser {
  std::deque<RecoveryDecision> Script;
  std::vector<std::vector<RecoveryEntry>> Shown;
  RecoveryDecision Choose(const std::vector<RecoveryEntry>& entries) override {
    Shown.push_back(entries);
    if (Script.empty()) return {};
    RecoveryDecision d = Script.front();
    Script.pop_front();
    return d;
  }
};

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::string CopiesIn(const ScratchDir& dir) {
  std::string out;
  for (const auto& e : std::filesystem::directory_iterator(dir.Dir()))
    if (e.path().extension() == ".dlv") out += (out.empty() ? "" : " ") + e.path().stem().string();
  return out;
}

class Recovery : public ::testing::Test {
 protected:
  // A program that wrote its copy of wb and then died without a word.
  void LeaveCopyOf(const Workbook& wb) { LeaveCopyOfIn(dir.Dir().string(), wb); }
  void LeaveCopyOfIn(const std::string& folder, const Workbook& wb) {
    RecoveryStore crashed(folder);
    std::string reason;
    ASSERT_TRUE(crashed.Write(wb, reason)) << reason;
  }
  std::unique_ptr<Workbook> Work(const char* name) {
    auto wb = Sheet({{"重さ", "1.5", "2"}, {"", "", "-3"}});
    wb->FileName = name;
    wb->Untitled = *name == '\0';
    wb->Modified = true;
    return wb;
  }
  ScratchDir dir;
  ScriptedHost host;
  ScriptedChooser chooser;
};

TEST_F(Recovery, CopyOfARunningProgramIsNotOffered) {
  RecoveryStore running(dir.Dir().string());
  std::string reason;
  ASSERT_TRUE(running.Write(*Work("/home/a/w.dlv"), reason));
  RecoveryStore other(dir.Dir().string());
  ASSERT_TRUE(other.Write(*Work(""), reason));
  EXPECT_TRUE(other.FindOrphans().empty());
  RecoveryStore starting(dir.Dir().string());
  EXPECT_TRUE(starting.FindOrphans().empty());
  // Two programs keep two copies, each with its own work.
  EXPECT_NE(running.CopyPath(), other.CopyPath());
  auto back = std::make_unique<Workbook>();
  ASSERT_TRUE(ParseDataFile(ReadBytes(running.CopyPath()), *back, reason));
  EXPECT_STREQ("1.5", back->Columns[1].CellText(1));
}

TEST_F(Recovery, YesRestoresTheWorkUnderItsNameAsModified) {
  LeaveCopyOf(*Work("/home/a/w.dlv"));
  RecoveryStore store(dir.Dir().string());
  Workbook wb;
  host.Answers = {Answer::Yes};
  ASSERT_TRUE(OfferRecovery(wb, host, store, chooser));
  ASSERT_EQ(1u, host.Messages.size());
  EXPECT_NE(std::string::npos, host.Messages[0].Text.find("ファイル：/home/a/w.dlv\n最後の変更：20"));
  EXPECT_EQ(Buttons::YesNoCancel, host.Messages[0].Kind);
  EXPECT_STREQ("1.5", wb.Columns[1].CellText(1));
  EXPECT_STREQ("-3", wb.Columns[2].CellText(2));
  EXPECT_EQ("/home/a/w.dlv", wb.FileName);
  EXPECT_FALSE(wb.Untitled);
  EXPECT_TRUE(wb.Modified);
  EXPECT_FALSE(wb.History.CanUndo());
  // The work now lives in this program's copy only.
  EXPECT_EQ(std::filesystem::path(store.CopyPath()).stem().string(), CopiesIn(dir));
}

// A line feed or backslash in the name must not make the restored work
// point at another, existing file that the next save would replace.
TEST_F(Recovery, NameWithLineFeedAndBackslashComesBackWhole) {
  const std::string name = "/home/a/old.dlv\nnew\\n.dlv";
  LeaveCopyOf(*Work(name.c_str()));
  RecoveryStore store(dir.Dir().string());
  Workbook wb;
  host.Answers = {Answer::Yes};
  ASSERT_TRUE(OfferRecovery(wb, host, store, chooser));
  EXPECT_EQ(name, wb.FileName);
}

TEST_F(Recovery, UntitledWorkComesBackUntitled) {
  LeaveCopyOf(*Work(""));
  RecoveryStore store(dir.Dir().string());
  Workbook wb;
  host.Answers = {Answer::Yes};
  ASSERT_TRUE(OfferRecovery(wb, host, store, chooser));
  EXPECT_NE(std::string::npos, host.Messages[0].Text.find("（名前のない新規の文書）"));
  EXPECT_TRUE(wb.Untitled);
  EXPECT_TRUE(wb.Modified);
}

TEST_F(Recovery, NoRemovesTheCopyAndCancelKeepsIt) {
  LeaveCopyOf(*Work("a.dlv"));
  {
    RecoveryStore store(dir.Dir().string());
    Workbook wb;
    host.Answers = {Answer::Cancel};
    EXPECT_FALSE(OfferRecovery(wb, host, store, chooser));
    EXPECT_STREQ("", wb.Columns[1].CellText(1));
  }
  EXPECT_NE("", CopiesIn(dir));
  RecoveryStore store(dir.Dir().string());
  Workbook wb;
  host.Answers = {Answer::No};
  EXPECT_FALSE(OfferRecovery(wb, host, store, chooser));
  EXPECT_STREQ("", wb.Columns[1].CellText(1));
  EXPECT_EQ("", dir.Listing());
}

// Announced in the list with its reason, once for the start, and removable there.
TEST_F(Recovery, DamagedCopyIsListedWithItsReasonAndCanBeRemoved) {
  LeaveCopyOf(*Work("a.dlv"));
  const std::string copy = dir.Path(CopiesIn(dir) + ".dlv");
  WriteBytes(copy, ReadBytes(copy).substr(0, 40));
  {
    RecoveryStore store(dir.Dir().string());
    Workbook wb;
    EXPECT_FALSE(OfferRecovery(wb, host, store, chooser));
    EXPECT_TRUE(host.Messages.empty());
    ASSERT_EQ(1u, chooser.Shown.size());
    ASSERT_EQ(1u, chooser.Shown[0].size());
    EXPECT_EQ("a.dlv", chooser.Shown[0][0].Name);
    EXPECT_NE("", chooser.Shown[0][0].Damage);
    EXPECT_EQ(40u, ReadBytes(copy).size());  // kept
  }
  // A restore of it is no choice; the copy stays.
  chooser.Script = {{RecoveryDecision::Restore, {0}}, {RecoveryDecision::Remove, {0}}};
  RecoveryStore store(dir.Dir().string());
  Workbook wb;
  EXPECT_FALSE(OfferRecovery(wb, host, store, chooser));
  EXPECT_EQ(40u, ReadBytes(copy).size());
  RecoveryStore again(dir.Dir().string());
  EXPECT_FALSE(OfferRecovery(wb, host, again, chooser));
  EXPECT_EQ("", dir.Listing());
  EXPECT_TRUE(host.Messages.empty());
}

// Many copies: one list, not a question each; removals ask again with the rest.
TEST_F(Recovery, ManyCopiesAreOfferedInOneList) {
  for (const char* name : {"/w/one.dlv", "/w/two.dlv", "", "/w/four.dlv"}) LeaveCopyOf(*Work(name));
  RecoveryStore store(dir.Dir().string());
  Workbook wb;
  chooser.Script = {{RecoveryDecision::Remove, {0, 2}}, {RecoveryDecision::Restore, {1}}};
  ASSERT_TRUE(OfferRecovery(wb, host, store, chooser));
  EXPECT_TRUE(host.Messages.empty());
  ASSERT_EQ(2u, chooser.Shown.size());
  ASSERT_EQ(4u, chooser.Shown[0].size());
  std::vector<std::string> names;
  for (const RecoveryEntry& e : chooser.Shown[0]) {
    names.push_back(e.Name);
    EXPECT_EQ(0u, e.Time.rfind("20", 0)) << e.Time;
    EXPECT_EQ("", e.Damage);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"/w/four.dlv", "/w/one.dlv", "/w/two.dlv", "（名前のない新規の文書）"}), names);
  ASSERT_EQ(2u, chooser.Shown[1].size());
  EXPECT_EQ(chooser.Shown[0][1].Name, chooser.Shown[1][0].Name);
  EXPECT_EQ(chooser.Shown[1][1].Name, wb.Untitled ? "（名前のない新規の文書）" : wb.FileName);
  EXPECT_TRUE(wb.Modified);
  // Two removed, one restored into this program's copy, one kept: two copies.
  const std::string copies = CopiesIn(dir);
  EXPECT_EQ(1, std::count(copies.begin(), copies.end(), ' ')) << copies;
  // Keep leaves the rest for the next start.
  RecoveryStore next(dir.Dir().string());
  Workbook later;
  ScriptedChooser keep;
  EXPECT_FALSE(OfferRecovery(later, host, next, keep));
}

TEST_F(Recovery, DiscardRemovesTheCopy) {
  {
    RecoveryStore store(dir.Dir().string());
    std::string reason;
    ASSERT_TRUE(store.Write(*Work("a.dlv"), reason));
    store.Discard();
  }
  EXPECT_EQ("", dir.Listing());
}

TEST_F(Recovery, FailureToWriteGivesTheReason) {
  const std::string blocked = dir.Path("file");
  WriteBytes(blocked, "x");
  RecoveryStore store(blocked + "/recovery");
  std::string reason;
  EXPECT_FALSE(store.Write(*Work("a.dlv"), reason));
  EXPECT_NE("", reason);
}

// Places that another user can prepare: nothing outside the folder is
// created or changed, and the user is told once why no copies are kept.
class HostileFolder : public Recovery {
 protected:
  std::string Outside() const { return dir.Path("outside"); }
  std::string Folder() const { return dir.Path("state/dalvora/recovery"); }
  void SetUp() override {
    fs::create_directories(Outside());
    WriteBytes(Outside() + "/victim", "precious");
    fs::create_directories(dir.Path("state/dalvora"));
  }
  std::string OutsideListing() const {
    std::string out;
    for (const auto& e : fs::directory_iterator(Outside()))
      out += e.path().filename().string() + "=" + ReadBytes(e.path().string()) + ";";
    return out;
  }
  // Writing a copy and offering at start both refuse, and the offer says so once.
  void ExpectRefused(const char* why) {
    RecoveryStore store(Folder());
    std::string reason;
    EXPECT_FALSE(store.Write(*Work("a.dlv"), reason));
    EXPECT_NE(std::string::npos, reason.find(why)) << reason;
    Workbook wb;
    RecoveryStore starting(Folder());
    EXPECT_FALSE(OfferRecovery(wb, host, starting, chooser));
    ASSERT_EQ(1u, host.Messages.size());
    EXPECT_NE(std::string::npos, host.Messages[0].Text.find(why)) << host.Messages[0].Text;
    EXPECT_NE(std::string::npos, host.Messages[0].Text.find("復旧用のコピーは作られません。"));
    EXPECT_TRUE(chooser.Shown.empty());
    EXPECT_EQ("victim=precious;", OutsideListing());
  }
};

TEST_F(HostileFolder, LinkInPlaceOfTheFolderIsNotUsed) {
  fs::create_directory_symlink(Outside(), Folder());
  ExpectRefused("シンボリックリンク");
}

// Tests run as root: the folder is given to another user (uid 65534) with chown.
TEST_F(HostileFolder, AnotherUsersFolderIsNotUsedWritableOrNot) {
  for (mode_t mode : {0777, 0700}) {
    fs::create_directory(Folder());
    if (chown(Folder().c_str(), 65534, 65534) != 0) GTEST_SKIP() << "needs root to give a folder to another user";
    chmod(Folder().c_str(), mode);
    ExpectRefused("他のユーザー");
    EXPECT_TRUE(fs::is_empty(Folder()));
    EXPECT_EQ(mode, ModeOf(Folder()));
    fs::remove(Folder());
    host.Messages.clear();
  }
}

TEST_F(HostileFolder, OwnFolderOpenToOthersIsMadePrivateAndCopiesAre0600) {
  fs::create_directory(Folder());
  chmod(Folder().c_str(), 0777);
  const mode_t mask = umask(0);  // the widest: copies must be private all the same
  RecoveryStore store(Folder());
  std::string reason;
  const bool written = store.Write(*Work("a.dlv"), reason);
  umask(mask);
  ASSERT_TRUE(written) << reason;
  EXPECT_EQ(0700u, ModeOf(Folder()));
  int files = 0;
  for (const auto& e : fs::directory_iterator(Folder())) {
    EXPECT_EQ(0600u, ModeOf(e.path().string())) << e.path();
    ++files;
  }
  EXPECT_EQ(3, files);  // the copy, its name file and its lock
}

// Links placed inside the folder: at the lock, the name file and the copy of
// an orphan, and at the copy of the program about to write its own.
TEST_F(HostileFolder, LinksInsideTheFolderAreNeverFollowed) {
  fs::create_directory(Folder());
  chmod(Folder().c_str(), 0700);
  LeaveCopyOfIn(Folder(), *Work("a.dlv"));
  std::string orphan;
  for (const auto& e : fs::directory_iterator(Folder()))
    if (e.path().extension() == ".dlv") orphan = e.path().stem().string();
  ASSERT_NE("", orphan);
  const std::string base = Folder() + "/" + orphan;
  fs::remove(base + ".info");
  fs::remove(base + ".lock");
  fs::create_symlink(Outside() + "/victim", base + ".info");
  fs::create_symlink(Outside() + "/made-by-lock", base + ".lock");
  fs::create_symlink(Outside() + "/victim", Folder() + "/bait.dlv");
  fs::create_symlink(Outside() + "/made-by-lock", Folder() + "/bait.lock");

  RecoveryStore store(Folder());
  fs::create_symlink(Outside() + "/victim", store.CopyPath());
  fs::create_symlink(Outside() + "/made-by-write", Folder() + "/" + fs::path(store.CopyPath()).stem().string() + ".info");
  Workbook wb;
  EXPECT_FALSE(OfferRecovery(wb, host, store, chooser));
  EXPECT_TRUE(chooser.Shown.empty());  // the orphan's lock is a link: it cannot be taken
  std::string reason;
  ASSERT_TRUE(store.Write(*Work("b.dlv"), reason)) << reason;
  EXPECT_FALSE(fs::is_symlink(store.CopyPath()));
  EXPECT_EQ(0600u, ModeOf(store.CopyPath()));
  EXPECT_EQ("victim=precious;", OutsideListing());
  EXPECT_TRUE(host.Messages.empty());
}

TEST(RecoveryFolder, WithoutAHomeThereIsNoRecoveryAndThatIsSaidOnce) {
  const char* savedState = std::getenv("XDG_STATE_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string keepState = savedState ? savedState : "", keepHome = savedHome ? savedHome : "";
  unsetenv("XDG_STATE_HOME");
  unsetenv("HOME");
  const std::string folder = RecoveryStore::DefaultFolder();
  if (savedState) setenv("XDG_STATE_HOME", keepState.c_str(), 1);
  if (savedHome) setenv("HOME", keepHome.c_str(), 1);
  EXPECT_EQ("", folder);
  const bool tmpHadOne = fs::exists("/tmp/.local/state/dalvora");
  RecoveryStore store(folder);
  std::string reason;
  auto wb = Sheet({{"x", "1"}});
  EXPECT_FALSE(store.Write(*wb, reason));
  EXPECT_NE(std::string::npos, reason.find("ホームフォルダが分からない")) << reason;
  ScriptedHost host;
  ScriptedChooser chooser;
  Workbook restored;
  EXPECT_FALSE(OfferRecovery(restored, host, store, chooser));
  ASSERT_EQ(1u, host.Messages.size());
  EXPECT_EQ(reason, host.Messages[0].Text);
  EXPECT_EQ(tmpHadOne, fs::exists("/tmp/.local/state/dalvora"));
}

TEST(RecoveryFolder, FollowsXdgStateHomeAndFallsBackToHome) {
  const char* savedState = std::getenv("XDG_STATE_HOME");
  const std::string keep = savedState ? savedState : "";
  setenv("XDG_STATE_HOME", "/srv/state", 1);
  EXPECT_EQ("/srv/state/dalvora/recovery", RecoveryStore::DefaultFolder());
  setenv("XDG_STATE_HOME", "relative", 1);  // not an absolute path: ignored
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  EXPECT_EQ(home + "/.local/state/dalvora/recovery", RecoveryStore::DefaultFolder());
  if (savedState) setenv("XDG_STATE_HOME", keep.c_str(), 1);
  else unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace dalvora::test
