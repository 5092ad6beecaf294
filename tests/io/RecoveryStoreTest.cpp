#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "IoTestSupport.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "io/DataFile.h"
#include "io/RecoveryOffer.h"
#include "io/RecoveryStore.h"

namespace dalvora::test {
namespace {

std::string CopiesIn(const ScratchDir& dir) {
  std::string out;
  for (const auto& e : std::filesystem::directory_iterator(dir.Dir()))
    if (e.path().extension() == ".dlv") out += (out.empty() ? "" : " ") + e.path().stem().string();
  return out;
}

class Recovery : public ::testing::Test {
 protected:
  // A program that wrote its copy of wb and then died without a word.
  void LeaveCopyOf(const Workbook& wb) {
    RecoveryStore crashed(dir.Dir().string());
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
  ASSERT_TRUE(OfferRecovery(wb, host, store));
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
  ASSERT_TRUE(OfferRecovery(wb, host, store));
  EXPECT_EQ(name, wb.FileName);
}

TEST_F(Recovery, UntitledWorkComesBackUntitled) {
  LeaveCopyOf(*Work(""));
  RecoveryStore store(dir.Dir().string());
  Workbook wb;
  host.Answers = {Answer::Yes};
  ASSERT_TRUE(OfferRecovery(wb, host, store));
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
    EXPECT_FALSE(OfferRecovery(wb, host, store));
    EXPECT_STREQ("", wb.Columns[1].CellText(1));
  }
  EXPECT_NE("", CopiesIn(dir));
  RecoveryStore store(dir.Dir().string());
  Workbook wb;
  host.Answers = {Answer::No};
  EXPECT_FALSE(OfferRecovery(wb, host, store));
  EXPECT_STREQ("", wb.Columns[1].CellText(1));
  EXPECT_EQ("", dir.Listing());
}

TEST_F(Recovery, DamagedCopyIsReportedAndLeftInPlace) {
  LeaveCopyOf(*Work("a.dlv"));
  const std::string copy = dir.Path(CopiesIn(dir) + ".dlv");
  WriteBytes(copy, ReadBytes(copy).substr(0, 40));
  RecoveryStore store(dir.Dir().string());
  Workbook wb;
  EXPECT_FALSE(OfferRecovery(wb, host, store));
  ASSERT_EQ(1u, host.Messages.size());
  EXPECT_NE(std::string::npos, host.Messages[0].Text.find("は壊れているため、読み込めません。"));
  EXPECT_EQ(Buttons::Ok, host.Messages[0].Kind);
  EXPECT_EQ(40u, ReadBytes(copy).size());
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
