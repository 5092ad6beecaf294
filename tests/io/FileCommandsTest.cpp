/*
 * Drives the new, open, drop, save and close-query commands with a scripted host standing in for
 * the user. A test queues answers and file names in the host, calls a command, then checks the
 * return value, the workbook, the recorded messages and dialogs, or the files in a scratch folder.
 * The label "keep" in column 1 tells whether the old workbook is still there. GoogleTest builds a
 * new fixture for each test, so nothing passes between tests, but calls within one test build on
 * each other.
 */
#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "io/DataFile.h"
#include "io/FileCommands.h"
#include "model/Cp932.h"

namespace dalvora::test {
namespace {

const char* const kQuestion = "ファイルは変更されています。保存しますか。";

class FileCommands : public ::testing::Test {
 protected:
  // The workbook starts with unsaved changes, so a command that would discard it has to ask first;
  // tests that want no question clear Modified themselves.
  void SetUp() override {
    wb = Sheet({{"keep", "1", "2"}});
    wb->Modified = true;
  }
  // Turns false both when the workbook is emptied and when the file from OtherFile is loaded,
  // since neither has "keep" as that label.
  bool Kept() const { return std::string(wb->Columns[1].CellText(0)) == "keep"; }
  void ExpectAskedOnce() {
    ASSERT_FALSE(host.Messages.empty());
    EXPECT_EQ(kQuestion, host.Messages[0].Text);
    EXPECT_EQ("Dalvora", host.Messages[0].Caption);
    EXPECT_EQ(Buttons::YesNoCancel, host.Messages[0].Kind);
  }
  // A data file holding "other" as the label of column 1.
  std::string OtherFile() {
    Workbook other;
    SetCell(other, 1, 0, "other");
    std::string path = dir.Path("other.dlv");
    WriteBytes(path, DataFileBytes(other));
    return path;
  }

  ScratchDir dir;
  std::unique_ptr<Workbook> wb;
  ScriptedHost host;
};

TEST_F(FileCommands, TitleFollowsTheFileName) {
  EXPECT_EQ("Dalvora-新規", FrameTitle(*wb));
  wb->FileName = "/home/a/data.dlv";
  wb->Untitled = false;
  EXPECT_EQ("Dalvora-/home/a/data.dlv", FrameTitle(*wb));
}

TEST_F(FileCommands, NewWithoutChangesResetsAtOnce) {
  wb->Modified = false;
  wb->FileName = "x.dlv";
  wb->View = ViewMode::Result;
  EXPECT_TRUE(FileNew(*wb, host));
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_FALSE(Kept());
  EXPECT_EQ(ViewMode::Sheet, wb->View);
  EXPECT_EQ("Dalvora-新規", FrameTitle(*wb));
  EXPECT_EQ(Pane::All, host.Repaints.back());
}

TEST_F(FileCommands, UnsavedChangesQuestionDecidesWhetherNewGoesOn) {
  host.Answers = {Answer::Cancel};
  EXPECT_FALSE(FileNew(*wb, host));
  ExpectAskedOnce();
  EXPECT_TRUE(Kept());

  host.Answers = {Answer::No};
  EXPECT_TRUE(FileNew(*wb, host));
  EXPECT_FALSE(Kept());
}

TEST_F(FileCommands, YesWhoseSaveDoesNotHappenStopsTheCommand) {
  // Untitled: the file dialog is cancelled.
  host.Answers = {Answer::Yes};
  EXPECT_FALSE(FileNew(*wb, host));
  EXPECT_TRUE(Kept());
  EXPECT_EQ(std::vector<FileDialog>{FileDialog::SaveData}, host.FileDialogs);

  // Titled, but the file cannot be written.
  wb->Untitled = false;
  wb->FileName = dir.Path("missing/folder/x.dlv");
  const std::string other = OtherFile();
  // The unary plus turns each captureless lambda into a plain function pointer; without it the
  // lambdas would have different types and the loop could not deduce one list type. FileNew and
  // QueryClose ignore the path.
  for (auto command : {+[](Workbook& w, ScriptedHost& h, const std::string&) { return FileNew(w, h); },
                       +[](Workbook& w, ScriptedHost& h, const std::string& p) { return FileDrop(w, h, p); },
                       +[](Workbook& w, ScriptedHost& h, const std::string&) { return QueryClose(w, h); }}) {
    // A new host for each command keeps the count below exact: the question first, then the report
    // of the failed save.
    ScriptedHost yes;
    yes.Answers = {Answer::Yes};
    yes.Files = {other};
    EXPECT_FALSE(command(*wb, yes, other));
    EXPECT_TRUE(Kept());
    EXPECT_TRUE(wb->Modified);
    ASSERT_EQ(2u, yes.Messages.size());
    EXPECT_NE(std::string::npos, yes.Messages[1].Text.find("を保存できませんでした。"));
  }
}

TEST_F(FileCommands, YesSavesThenGoesOn) {
  host.Answers = {Answer::Yes};
  // Given without an extension; the save adds it, which is why saved.dlv is read back below.
  host.Files = {dir.Path("saved")};
  EXPECT_TRUE(FileNew(*wb, host));
  EXPECT_FALSE(Kept());
  auto back = std::make_unique<Workbook>();
  ASSERT_TRUE(ReadDataFile(*back, host, dir.Path("saved.dlv")));
  EXPECT_EQ("keep", std::string(back->Columns[1].CellText(0)));
}

TEST_F(FileCommands, OpenLoadsTheChosenFile) {
  wb->Modified = false;
  host.Files = {OtherFile()};
  EXPECT_TRUE(FileOpen(*wb, host));
  EXPECT_EQ("other", std::string(wb->Columns[1].CellText(0)));
  EXPECT_EQ("Dalvora-" + dir.Path("other.dlv"), FrameTitle(*wb));
  EXPECT_EQ(std::vector<FileDialog>{FileDialog::OpenData}, host.FileDialogs);
  EXPECT_EQ(Pane::All, host.Repaints.back());
}

TEST_F(FileCommands, OpenAndDropShowTheSheetWhateverViewWasUpAndForgetTheResultsName) {
  const std::string other = OtherFile();
  // Five views, each tried through open and through drop, give ten rounds. A successful round
  // leaves the sheet view and an empty results name, so the starting state is set again each time.
  for (ViewMode view : {ViewMode::Result, ViewMode::Histogram, ViewMode::Scatter, ViewMode::GroupGraph, ViewMode::TwoFactor}) {
    for (bool drop : {false, true}) {
      wb->Modified = false;
      wb->View = view;
      wb->ResultsFileName = dir.Path("old-results.txt");
      host.Files = {other};
      EXPECT_TRUE(drop ? FileDrop(*wb, host, other) : FileOpen(*wb, host));
      EXPECT_EQ(ViewMode::Sheet, wb->View) << int(view) << drop;
      EXPECT_EQ("", wb->ResultsFileName) << int(view) << drop;
    }
  }
  // New forgets it too.
  wb->Modified = false;
  wb->ResultsFileName = dir.Path("old-results.txt");
  EXPECT_TRUE(FileNew(*wb, host));
  EXPECT_EQ("", wb->ResultsFileName);
}

TEST_F(FileCommands, OpenThatFailsKeepsWorkbookAndName) {
  wb->Modified = false;
  wb->Untitled = false;
  wb->FileName = "mine.dlv";
  WriteBytes(dir.Path("broken.dlv"), "garbage");
  // The first open gets the broken file and adds one message. The second gets an empty name, which
  // counts as a cancelled dialog, so the count stays at 1.
  host.Files = {dir.Path("broken.dlv"), ""};
  EXPECT_FALSE(FileOpen(*wb, host));
  EXPECT_TRUE(Kept());
  EXPECT_EQ("mine.dlv", wb->FileName);
  EXPECT_EQ(1u, host.Messages.size());
  EXPECT_FALSE(FileOpen(*wb, host));  // dialog cancelled
  EXPECT_EQ(1u, host.Messages.size());
}

TEST_F(FileCommands, DropWithUnsavedChangesAsksLikeOpen) {
  const std::string other = OtherFile();
  host.Answers = {Answer::Cancel};
  EXPECT_FALSE(FileDrop(*wb, host, other));
  ExpectAskedOnce();
  EXPECT_TRUE(Kept());
  host.Answers = {Answer::No};
  EXPECT_TRUE(FileDrop(*wb, host, other));
  EXPECT_FALSE(Kept());
  EXPECT_EQ(other, wb->FileName);
}

TEST_F(FileCommands, SaveAsForcesTheExtensionAndSaveReusesTheName) {
  host.Files = {dir.Path("data.txt")};
  EXPECT_TRUE(FileSaveAs(*wb, host));
  EXPECT_EQ(dir.Path("data.dlv"), wb->FileName);
  EXPECT_EQ("Dalvora-" + dir.Path("data.dlv"), FrameTitle(*wb));
  EXPECT_FALSE(wb->Modified);
  SetCell(*wb, 1, 1, "5");
  wb->Modified = true;
  EXPECT_TRUE(FileSave(*wb, host));
  EXPECT_EQ(1u, host.FileDialogs.size());  // no second dialog
  // Compared with the workbook as it is now, so the cell edited after the first save must be in
  // the file. The listing below also shows that no temporary or backup file stays behind.
  EXPECT_EQ(DataFileBytes(*wb), ReadBytes(dir.Path("data.dlv")));
  EXPECT_EQ("data.dlv", dir.Listing());
}

TEST_F(FileCommands, SaveAfterTextImportWritesBesideTheTextFile) {
  WriteBytes(dir.Path("t.csv"), "a,b\n1,2\n");
  wb->Modified = false;
  host.Files = {dir.Path("t.csv")};
  ASSERT_TRUE(FileOpen(*wb, host));
  EXPECT_EQ("Dalvora-" + dir.Path("t.csv"), FrameTitle(*wb));
  // The name t.csv becomes t.dlv for this save, so the imported text keeps its bytes and the
  // workbook takes the new name.
  EXPECT_TRUE(FileSave(*wb, host));
  EXPECT_EQ("a,b\n1,2\n", ReadBytes(dir.Path("t.csv")));
  EXPECT_EQ("t.csv t.dlv", dir.Listing());
  EXPECT_EQ(dir.Path("t.dlv"), wb->FileName);
  EXPECT_EQ(1u, host.Messages.size());  // the import notice only
}

TEST_F(FileCommands, SaveAfterImportAsksBeforeReplacingAWorkbookOfTheSameName) {
  WriteBytes(dir.Path("t.csv"), "a,b\n1,2\n");
  WriteBytes(dir.Path("t.dlv"), "precious");
  wb->Modified = false;
  host.Files = {dir.Path("t.csv")};
  ASSERT_TRUE(FileOpen(*wb, host));
  EXPECT_FALSE(FileSave(*wb, host));  // the question is answered Cancel
  EXPECT_EQ("precious", ReadBytes(dir.Path("t.dlv")));
  EXPECT_EQ(dir.Path("t.csv"), wb->FileName);
}

TEST_F(FileCommands, SaveAsAsksBeforeReplacingAnotherFileThanTheChosenOne) {
  WriteBytes(dir.Path("data.dlv"), "precious");
  host.Files = {dir.Path("data.txt"), dir.Path("data.txt")};
  // The dialog returns data.txt but the file to be written is data.dlv, so choosing the name did
  // not yet agree to replace it. Cancel leaves "precious" in place; Ok on the second try
  // overwrites it.
  host.Answers = {Answer::Cancel, Answer::Ok};
  EXPECT_FALSE(FileSaveAs(*wb, host));
  EXPECT_EQ("precious", ReadBytes(dir.Path("data.dlv")));
  EXPECT_EQ("ファイル「" + dir.Path("data.dlv") + "」は既にあります。上書きしますか。", host.Messages[0].Text);
  EXPECT_TRUE(FileSaveAs(*wb, host));
  EXPECT_EQ(DataFileBytes(*wb), ReadBytes(dir.Path("data.dlv")));
}

TEST_F(FileCommands, CloseQuery) {
  // Cancel keeps the window open and No closes it. Yes closes only if the save happens: an empty
  // file name cancels the dialog and so the close, while a real name saves and lets it go on.
  struct Case { std::vector<Answer> answers; std::vector<std::string> files; bool closes; };
  for (const Case& c : {Case{{Answer::Cancel}, {}, false}, Case{{Answer::No}, {}, true},
                        Case{{Answer::Yes}, {""}, false}, Case{{Answer::Yes}, {dir.Path("c")}, true}}) {
    wb->Modified = true;
    // Being untitled sends a Yes through the file dialog, where the file name of the case is used.
    wb->Untitled = true;
    ScriptedHost h;
    h.Answers = {c.answers.begin(), c.answers.end()};
    h.Files = {c.files.begin(), c.files.end()};
    EXPECT_EQ(c.closes, QueryClose(*wb, h));
  }
  wb->Modified = false;
  ScriptedHost quiet;
  EXPECT_TRUE(QueryClose(*wb, quiet));
  EXPECT_TRUE(quiet.Messages.empty());
}

}  // namespace
}  // namespace dalvora::test
