// The question before an analysis whether to save the results there are:
// every answer that does not end in a saved file or a deliberate 保存しない
// keeps them, and the results go only once the analysis starts.
#include <gtest/gtest.h>

#include <functional>

#include "IoTestSupport.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"

namespace dalvora {
namespace {

using test::ScriptedHost;
using test::ScratchDir;

// Compared character for character with the message shown, so a change to the wording in the
// program has to be made here too.
constexpr const char* kQuestion = "これまでの結果をテキストファイルとして保存しますか。";
constexpr const char* kOld = "old report\r\n";

// The old report is what brings up the question, and the current cell in column 1 gives
// DescriptiveStatistics a column to work on.
std::unique_ptr<Workbook> SheetWithOldResults() {
  auto wb = test::Sheet({{"x", "1", "2", "4"}, {"y", "2", "3", "9"}});
  wb->SetCurrentCell(1, 1);
  wb->Results.Append(kOld);
  return wb;
}

TEST(SaveFirstQuestion, EachAnswerDecidesWhetherTheCommandGoesOn) {
  ScratchDir dir;
  struct Case {
    const char* Name;
    Answer Reply;
    std::string File;  // chosen in the file dialog; empty cancels it
    Outcome Expected;
    bool Saved;
  } cases[] = {
      {"保存する and a file", Answer::Save, dir.Path("old.txt"), Outcome::Reported, true},
      {"保存する, file dialog cancelled", Answer::Save, "", Outcome::Cancelled, false},
      {"保存する, the write fails", Answer::Save, dir.Path("no/such/folder/old.txt"), Outcome::Cancelled, false},
      {"保存しない", Answer::DontSave, "", Outcome::Reported, false},
      {"キャンセル", Answer::Cancel, "", Outcome::Cancelled, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto wb = SheetWithOldResults();
    ScriptedHost host;
    host.Answers = {c.Reply};
    // Queued for every case, but used only when the reply is to save; the dialog count below
    // checks that the other replies open none.
    host.Files = {c.File};
    EXPECT_EQ(DescriptiveStatistics(*wb, host), c.Expected);
    ASSERT_FALSE(host.Messages.empty());
    // Looks at the first message and not at the number of messages, since a failed write may add
    // one of its own.
    EXPECT_EQ(host.Messages[0].Text, kQuestion);
    EXPECT_EQ(host.Messages[0].Caption, "Dalvora");
    EXPECT_EQ(host.Messages[0].Kind, Buttons::SaveDontSaveCancel);
    EXPECT_EQ(host.FileDialogs.size(), c.Reply == Answer::Save ? 1u : 0u);
    if (c.Saved) {
      // The buffer's CR LF comes out as a single LF because no type is scripted and the default is
      // UTF-8 with line feeds.
      EXPECT_EQ(test::ReadBytes(c.File), "old report\n");
    }
    if (c.Expected == Outcome::Reported) {
      EXPECT_EQ(wb->Results.View().substr(0, 4), "<<< ");
      EXPECT_EQ(wb->Results.View().find("old report"), std::string_view::npos);
    } else {
      EXPECT_EQ(wb->Results.View(), kOld);  // kept, and nothing written under it
      EXPECT_EQ(wb->View, ViewMode::Sheet);
    }
  }
}

TEST(SaveFirstQuestion, ResultsStayWhenTheOptionDialogIsCancelled) {
  auto wb = test::Sheet({{"a", "1", "2"}, {"b", "3", "4"}, {"c", "5", "7"}});
  // Group flags on three columns and a two by two selection from (1,1) to (2,2) let all five
  // commands below get as far as their option dialog.
  for (int c = 1; c <= 3; ++c) wb->GroupFlags[c] = 1;
  wb->SetCurrentCell(1, 1);
  wb->SetSelectionEnd(2, 2);
  wb->Results.Append(kOld);
  // The analyses that open an option dialog, each cancelled there.
  for (Outcome (*command)(Workbook&, Host&) :
       {OneWayAnova, TwoWayAnovaNoRep, TwoWayAnovaRep, RegressionCurve, RandomNumberTable}) {
    // The host is new for each command but the workbook is shared, so a command that cleared the
    // results would also fail the ones after it.
    ScriptedHost host;
    host.Answers = {Answer::DontSave};
    EXPECT_EQ(command(*wb, host), Outcome::Cancelled);
    EXPECT_EQ(host.Texts(), std::vector<std::string>{kQuestion});
    EXPECT_EQ(wb->Results.View(), kOld);
  }
  // Five cancelled commands leave no undo step: the clearing is recorded only when it really
  // happens.
  EXPECT_FALSE(wb->History.CanUndo());
}

TEST(SaveFirstQuestion, ClearingTheResultsIsAStepThatUndoRestores) {
  auto wb = SheetWithOldResults();
  wb->SetCurrentCell(0, 1);  // no column chosen: refused once the results are cleared
  ScriptedHost host;
  host.Answers = {Answer::DontSave};
  // The refusal comes after the clearing, so the results are gone although no report was made;
  // undo is the way back to them.
  EXPECT_EQ(DescriptiveStatistics(*wb, host), Outcome::Refused);
  EXPECT_EQ(wb->Results.Length(), 0);
  ASSERT_TRUE(wb->History.CanUndo());
  EXPECT_EQ(wb->History.UndoHint(), "元に戻す：統計結果の消去");
  ASSERT_TRUE(wb->History.Undo(*wb));
  EXPECT_EQ(wb->Results.View(), kOld);
  ASSERT_TRUE(wb->History.Redo(*wb));
  EXPECT_EQ(wb->Results.Length(), 0);
}

TEST(SaveFirstQuestion, UndoNeverTakesAwayTheReportThatFollowedTheClearing) {
  auto wb = SheetWithOldResults();
  ScriptedHost host;
  host.Answers = {Answer::DontSave};
  ASSERT_EQ(DescriptiveStatistics(*wb, host), Outcome::Reported);
  // A copy, because the comparison after Undo needs the text as it was and not the buffer as it is
  // then.
  const std::string report(wb->Results.View());
  ASSERT_TRUE(wb->History.CanUndo());
  // The return value is not checked: whatever the step does, the new report has to stay.
  wb->History.Undo(*wb);
  EXPECT_EQ(wb->Results.View(), report);
}

TEST(SaveFirstQuestion, NoQuestionAndNoStepWithoutResults) {
  // Results are empty here, so no answer is scripted and the analysis must run without asking or
  // recording a clearing.
  auto wb = test::Sheet({{"x", "1", "2", "4"}});
  wb->SetCurrentCell(1, 1);
  ScriptedHost host;
  EXPECT_EQ(DescriptiveStatistics(*wb, host), Outcome::Reported);
  EXPECT_EQ(host.Texts(), std::vector<std::string>{});
  EXPECT_FALSE(wb->History.CanUndo());
}

}  // namespace
}  // namespace dalvora
