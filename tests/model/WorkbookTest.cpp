/*
 * Drives a Workbook without a window: moving and stretching the selection, choosing columns,
 * checking the data layout, and resetting or clearing. ScriptedHost plays the user interface,
 * recording messages, repaints and view changes and answering questions from a list filled in
 * beforehand. The selection runs from the current cell to a separate end cell. SetCurrentCell
 * moves that end too, so SetSelectionEnd has to come after it. Many tests write members directly
 * to set up a state, which leaves Modified for the operation under test to raise.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ScriptedHost.h"
#include "Sheet.h"
#include "model/Cp932.h"
#include "model/Workbook.h"

namespace dalvora {
namespace {

using test::ScriptedHost;

// Columns run from 0 to 30 and rows from 0 to 300, and a move past an edge leaves the cell where
// it is.
TEST(Selection, MovesStopAtTheEdgesAndCollapseTheSelection) {
  Workbook w;
  w.SetCurrentCell(0, 0);
  w.MoveLeft();
  w.MoveUp();
  EXPECT_EQ(w.CurrentCol, 0);
  EXPECT_EQ(w.CurrentRow, 0);

  w.SetCurrentCell(30, 300);
  w.SetSelectionEnd(30, 300);
  w.CurrentRow = 5;  // a selection reaching further down
  // The current cell is already in the last column, so only the selection changes: its end comes
  // back from row 300 to the current row 5.
  w.MoveRight();
  EXPECT_EQ(w.CurrentCol, 30);
  EXPECT_EQ(w.SelEndCol, 30);
  EXPECT_EQ(w.SelEndRow, 5);
  w.MoveDown();
  EXPECT_EQ(w.CurrentRow, 6);
}

// Each coordinate is judged by itself. Column 4 is taken although row -999 is not, and the row
// keeps its initial 1.
TEST(Selection, NegativeCoordinatesAreIgnored) {
  Workbook w;
  w.SetCurrentCell(4, -999);
  EXPECT_EQ(w.CurrentCol, 4);
  EXPECT_EQ(w.CurrentRow, 1);
  EXPECT_EQ(w.SelEndCol, 4);
  w.SetSelectionEnd(-999, 7);
  EXPECT_EQ(w.SelEndCol, 4);
  EXPECT_EQ(w.SelEndRow, 7);
}

// The end cell never goes left of or above the current cell, so shrinking a one-cell selection
// does nothing. From (3, 3) the end goes to (4, 5), then back to (3, 4).
TEST(Selection, ExtendAndShrink) {
  Workbook w;
  w.SetCurrentCell(3, 3);
  w.ShrinkLeft();
  w.ShrinkUp();
  EXPECT_EQ(w.SelEndCol, 3);
  EXPECT_EQ(w.SelEndRow, 3);
  w.ExtendRight();
  w.ExtendDown();
  w.ExtendDown();
  EXPECT_EQ(w.SelEndCol, 4);
  EXPECT_EQ(w.SelEndRow, 5);
  w.ShrinkUp();
  w.ShrinkLeft();
  EXPECT_EQ(w.SelEndCol, 3);
  EXPECT_EQ(w.SelEndRow, 4);
  w.SetSelectionEnd(30, 300);
  w.ExtendRight();
  w.ExtendDown();
  EXPECT_EQ(w.SelEndCol, 30);
  EXPECT_EQ(w.SelEndRow, 300);
}

TEST(Selection, HasTextLooksOnlyInsideTheRectangle) {
  Workbook w;
  w.Columns[5].SetText(5, "x");
  w.SetCurrentCell(1, 1);
  // These rows include row 5 but the columns stop at 4, so the text lies just outside. The next
  // rectangle has it exactly on its corner, which must count as inside.
  w.SetSelectionEnd(4, 10);
  EXPECT_FALSE(w.SelectionHasText());
  w.SetSelectionEnd(5, 5);
  EXPECT_TRUE(w.SelectionHasText());
}

// Column 0 holds the labels. A refusal must leave the default X and Y columns and the Modified
// flag alone and only tell the user.
TEST(ColumnSettings, LabelColumnCannotBeXOrY) {
  Workbook w;
  ScriptedHost host;
  w.SetCurrentCell(0, 3);
  w.SetXFromCurrent(host);
  w.SetYFromCurrent(host);
  EXPECT_EQ(w.XCol, 1);
  EXPECT_EQ(w.YCol, 2);
  EXPECT_FALSE(w.Modified);
  ASSERT_EQ(host.Messages.size(), 2u);
  EXPECT_EQ(host.Messages[0].Text, "ラベルの列はＸに設定できません。");
  EXPECT_EQ(host.Messages[1].Text, "ラベルの列はＹに設定できません。");
  EXPECT_EQ(host.Messages[0].Caption, "");
  EXPECT_EQ(host.Messages[0].Kind, Buttons::Ok);

  w.SetCurrentCell(7, 3);
  w.SetXFromCurrent(host);
  EXPECT_EQ(w.XCol, 7);
  EXPECT_TRUE(w.Modified);
  EXPECT_EQ(host.Repaints.back(), Pane::StatusStrip);
}

TEST(ColumnSettings, WidthsNames) {
  Workbook w;
  w.SetColumnWidth(3, 10);
  w.SetColumnWidth(4, 120);
  // Widths below 25 are raised to 25.
  EXPECT_EQ(w.ColWidths[3], 25);
  EXPECT_EQ(w.ColWidths[4], 120);
  std::strcpy(w.FactorANames[0], "A1");
  // Names are asked for from 1 but stored from 0, so name 1 is FactorANames[0], and number 0 gives
  // an empty string.
  EXPECT_STREQ(w.FactorAName(1), "A1");
  EXPECT_STREQ(w.FactorAName(0), "");
  EXPECT_STREQ(w.FactorBName(6), "");
}

// The default X and Y columns are compared, five values against four at first. A single pair is
// refused even though it is complete.
TEST(Checks, XYPaired) {
  auto w = test::Sheet({{"", "1", "2", "3", "4", "5"}, {"", "1", "2", "3", "4"}});
  EXPECT_FALSE(w->XYPaired());
  test::SetCell(*w, 2, 5, "9");
  EXPECT_TRUE(w->XYPaired());
  auto single = test::Sheet({{"", "1"}, {"", "2"}});
  EXPECT_FALSE(single->XYPaired());
}

// Balance needs at least three flagged columns with data in the same rows. SetCell takes the
// column before the row, so the 7 fills row 2 of column 3.
TEST(Checks, GroupsBalancedAndCounted) {
  auto w = test::Sheet({{"", "1", "2"}, {"", "1", "2"}, {"", "1", ""}, {"", "5"}});
  w->GroupFlags[1] = w->GroupFlags[2] = 1;
  EXPECT_FALSE(w->GroupsBalanced());  // two groups only
  w->GroupFlags[3] = 1;
  EXPECT_EQ(w->GroupCount(), 3);
  EXPECT_FALSE(w->GroupsBalanced());  // row 2 lacks column 3
  test::SetCell(*w, 3, 2, "7");
  EXPECT_TRUE(w->GroupsBalanced());
  test::SetCell(*w, 4, 9, "1");  // unflagged column: does not matter
  EXPECT_TRUE(w->GroupsBalanced());
}

TEST(Checks, SumXYOverRowsWhereBothHoldData) {
  auto w = test::Sheet({{"", "1", "2", "3"}, {"", "4", "", "6"}});
  // Row 2 has no Y value and drops out, leaving 1 * 4 + 3 * 6 = 22.
  EXPECT_DOUBLE_EQ(w->SumXY(), 22.0);
}

TEST(Reset, NewReturnsToTheInitialState) {
  auto w = test::Sheet({{"a", "1"}});
  ScriptedHost host;
  // Everything set from here on differs from its initial value, so a member that the reset forgets
  // shows up below. A new member that the reset should cover belongs in both halves.
  w->View = ViewMode::Result;
  w->XCol = 4;
  w->YCol = 9;
  w->GroupFlags[3] = w->GroupFlagsSaved[3] = 1;
  w->TwoFactorGrid[1][2] = 7;
  std::strcpy(w->FactorBNames[2], "B3");
  w->Results.Append("x\r\n");
  w->Modified = true;
  w->Untitled = false;
  w->ScrollX = 40;
  w->SetColumnWidth(5, 200);
  w->SetCurrentCell(6, 6);
  w->Options.OneWay.Compare.Tukey = 1;  // the dialogs' choices live on

  w->ResetWorkbook(host);
  EXPECT_EQ(w->View, ViewMode::Sheet);
  EXPECT_EQ(host.ViewChanges, 1);
  EXPECT_EQ(w->XCol, 1);
  EXPECT_EQ(w->YCol, 2);
  EXPECT_FALSE(w->Columns[1].HasText(0));
  EXPECT_EQ(w->GroupFlags[3] + w->GroupFlagsSaved[3], 0);
  EXPECT_EQ(w->TwoFactorGrid[1][2], Workbook::kUnset);
  EXPECT_STREQ(w->FactorBName(3), "");
  EXPECT_EQ(w->Results.Length(), 0);
  EXPECT_FALSE(w->Modified);
  EXPECT_TRUE(w->Untitled);
  EXPECT_EQ(w->ScrollX, 0);
  EXPECT_EQ(w->ColWidths[5], 85);
  EXPECT_EQ(w->CurrentCol, 1);
  EXPECT_EQ(w->SelEndRow, 1);
  EXPECT_EQ(w->Options.OneWay.Compare.Tukey, 1u);
}

TEST(ClearOperations, AskFirstAndActOnlyOnOk) {
  struct Case {
    // A pointer to member lets the three operations share one scenario, and it also selects the
    // checks at the end.
    void (Workbook::*Clear)(Host&);
    const char* Question;
  } cases[] = {
      {&Workbook::ClearSelectedCells, "選択されたセル範囲のデータを消去してよろしいですか。"},
      {&Workbook::ClearResults, "統計結果をすべて消去してよろしいですか。"},
      {&Workbook::ClearDataSettings, "データ設定をすべて初期化してよろしいですか。"},
  };
  for (const Case& c : cases) {
    for (Answer answer : {Answer::Cancel, Answer::Ok}) {
      // A new sheet for each answer keeps the effect of one run from showing in the next.
      auto w = test::Sheet({{"lab", "1", "2"}, {"", "3"}});
      w->SetCurrentCell(1, 0);
      // The selection covers the caption and rows 1 and 2 of column 1, so column 2 must keep its
      // text.
      w->SetSelectionEnd(1, 2);
      w->Results.Append("r\r\n");
      w->TwoFactorGrid[0][0] = 2;
      std::strcpy(w->FactorANames[0], "A1");
      w->GroupFlags[2] = 1;
      ScriptedHost host;
      host.Answers = {answer};
      (w.get()->*c.Clear)(host);
      // Exactly one question may be asked, and the assertion stops the test before an empty list
      // is indexed.
      ASSERT_EQ(host.Messages.size(), 1u);
      EXPECT_EQ(host.Messages[0].Text, c.Question);
      EXPECT_EQ(host.Messages[0].Caption, "Dalvora");
      EXPECT_EQ(host.Messages[0].Kind, Buttons::OkCancel);
      const bool acted = answer == Answer::Ok;
      // On Cancel nothing may have touched the workbook, so Modified must still be false.
      EXPECT_EQ(w->Modified, acted);
      if (c.Clear == &Workbook::ClearSelectedCells) {
        EXPECT_EQ(w->Columns[1].HasText(0), !acted);
        EXPECT_EQ(w->Columns[1].HasText(2), !acted);
        EXPECT_TRUE(w->Columns[2].HasText(1));
      } else if (c.Clear == &Workbook::ClearResults) {
        EXPECT_EQ(w->Results.Length() == 0, acted);
      } else {
        EXPECT_EQ(w->TwoFactorGrid[0][0] == Workbook::kUnset, acted);
        EXPECT_EQ(w->FactorAName(1)[0] == '\0', acted);
        EXPECT_EQ(w->GroupFlags[2], 1);  // the one-factor design is not touched
      }
    }
  }
}

}  // namespace
}  // namespace dalvora
