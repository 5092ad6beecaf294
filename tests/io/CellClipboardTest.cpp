#include <gtest/gtest.h>

#include "ScriptedHost.h"
#include "Sheet.h"
#include "io/CellClipboard.h"
#include "model/Cp932.h"

namespace dalvora::test {
namespace {

std::string Cell(const Workbook& wb, int c, int r) { return Cp932ToUtf8(wb.Columns[c].CellText(r)); }

void Select(Workbook& wb, int c1, int r1, int c2, int r2) {
  wb.SetCurrentCell(c1, r1);
  wb.SetSelectionEnd(c2, r2);
}

TEST(CellClipboard, CopyWritesRowsWithTabsAndCrLf) {
  auto wb = Sheet({{"", "1", "3"}, {"", "2", "4"}});
  Select(*wb, 1, 1, 2, 2);
  EXPECT_EQ("1\t2\r\n3\t4\r\n", CopySelectionText(*wb));
  Select(*wb, 5, 5, 5, 5);
  EXPECT_EQ("\r\n", CopySelectionText(*wb));
  SetCell(*wb, 0, 0, "名前");
  Select(*wb, 0, 0, 1, 0);
  EXPECT_EQ(Sj("名前\t\r\n"), CopySelectionText(*wb));
}

TEST(CellClipboard, CutEmptiesTheCellsAndSetsModified) {
  auto wb = Sheet({{"", "1", "3"}});
  Select(*wb, 1, 1, 1, 2);
  ScriptedHost host;
  EXPECT_EQ("1\r\n3\r\n", CutSelection(*wb, host));
  EXPECT_FALSE(wb->Columns[1].HasText(1));
  EXPECT_FALSE(wb->Columns[1].HasText(2));
  EXPECT_TRUE(wb->Modified);
  EXPECT_EQ(std::vector<Pane>{Pane::Sheet}, host.Repaints);
}

TEST(CellClipboard, PasteFillsTheBlockRowByRowAndSelectsIt) {
  Workbook wb;
  wb.SetCurrentCell(2, 5);
  ScriptedHost host;
  ASSERT_TRUE(PasteText(wb, host, "1\t2\r\n3\t4"));
  EXPECT_EQ("1", Cell(wb, 2, 5));
  EXPECT_EQ("2", Cell(wb, 3, 5));
  EXPECT_EQ("3", Cell(wb, 2, 6));
  EXPECT_EQ("4", Cell(wb, 3, 6));
  EXPECT_EQ(4.0, wb.Columns[3].Value(6));
  EXPECT_EQ(2, wb.CurrentCol);
  EXPECT_EQ(5, wb.CurrentRow);
  EXPECT_EQ(3, wb.SelEndCol);
  EXPECT_EQ(6, wb.SelEndRow);
  EXPECT_TRUE(wb.Modified);
  EXPECT_TRUE(host.Messages.empty());
}

TEST(CellClipboard, PasteTestsDataFieldsAndKeepsNumbersWithin19Bytes) {
  struct Case { int col, row; std::string text, stored; };
  for (const Case& c : {Case{1, 1, "-1.5", "-1.5"}, Case{1, 1, "1-2", ""}, Case{1, 1, "1.2.3", ""},
                        Case{1, 1, "abc", ""}, Case{1, 1, "1e5", "100000"}, Case{1, 0, "abc", "abc"},
                        Case{0, 4, "行 1", "行 1"}, Case{1, 1, std::string(25, '9'), ""},
                        Case{1, 1, "1.2345678901234567890123", "1.23456789012345678"},
                        Case{1, 0, std::string(25, '9'), std::string(19, '9')}, Case{1, 1, "12\r", "12"}}) {
    Workbook wb;
    wb.SetCurrentCell(c.col, c.row);
    ScriptedHost host;
    ASSERT_TRUE(PasteText(wb, host, Sj(c.text)));
    EXPECT_EQ(c.stored, Cell(wb, c.col, c.row)) << c.text;
    EXPECT_FALSE(wb.Columns[c.col].HasText(c.row + 1)) << c.text;
  }
}

TEST(CellClipboard, PasteThatDoesNotFitChangesNothing) {
  Workbook wb;
  wb.SetCurrentCell(30, 1);
  ScriptedHost host;
  EXPECT_FALSE(PasteText(wb, host, "1\t2"));
  EXPECT_EQ(std::vector<std::string>{"貼り付ける領域がシートに入りません。"}, host.Texts());
  EXPECT_EQ("", host.Messages[0].Caption);
  EXPECT_EQ(30, wb.SelEndCol);
  EXPECT_EQ(1, wb.SelEndRow);
  EXPECT_FALSE(wb.Modified);
  wb.SetCurrentCell(1, 300);
  EXPECT_FALSE(PasteText(wb, host, "1\n2\n"));
  EXPECT_FALSE(PasteText(wb, host, ""));
  EXPECT_FALSE(wb.Columns[1].HasText(300));
}

TEST(CellClipboard, OverwriteQuestionCancelRestoresTheSelection) {
  auto wb = Sheet({{"", "", "9"}});
  Select(*wb, 1, 1, 4, 4);
  ScriptedHost cancel;
  EXPECT_FALSE(PasteText(*wb, cancel, "1\n2\n"));
  ASSERT_EQ(1u, cancel.Messages.size());
  EXPECT_EQ("貼り付ける領域にデータがあります。上書きしてよろしいですか。", cancel.Messages[0].Text);
  EXPECT_EQ("", cancel.Messages[0].Caption);
  EXPECT_EQ(Buttons::OkCancel, cancel.Messages[0].Kind);
  EXPECT_EQ(4, wb->SelEndCol);
  EXPECT_EQ(4, wb->SelEndRow);
  EXPECT_EQ("9", Cell(*wb, 1, 2));
  EXPECT_FALSE(wb->Modified);

  ScriptedHost ok;
  ok.Answers = {Answer::Ok};
  EXPECT_TRUE(PasteText(*wb, ok, "1\n\n"));
  EXPECT_EQ("1", Cell(*wb, 1, 1));
  EXPECT_EQ("", Cell(*wb, 1, 2));
}

TEST(CellClipboard, RaggedRowsShiftLaterFieldsWithinTheBlock) {
  Workbook wb;
  ScriptedHost host;
  // 2 tabs over 2 rows: C = 2, so the three fields of row 1 spill into row 2.
  ASSERT_TRUE(PasteText(wb, host, "1\t2\t3\n4\n"));
  EXPECT_EQ("1", Cell(wb, 1, 1));
  EXPECT_EQ("2", Cell(wb, 2, 1));
  EXPECT_EQ("3", Cell(wb, 1, 2));
  EXPECT_EQ("4", Cell(wb, 2, 2));
}

TEST(CellClipboard, Utf8PasteConvertsWhatTheCellsKeep) {
  Workbook wb;
  wb.SetCurrentCell(0, 0);
  ScriptedHost host;
  ASSERT_TRUE(PasteUtf8Text(wb, host, "名前\t身長😀\r\nＡ\t170\r\n行\t１"));
  EXPECT_EQ(Sj("名前"), wb.Columns[0].CellText(0));
  EXPECT_EQ("身長?", Cell(wb, 1, 0));
  EXPECT_EQ("Ａ", Cell(wb, 0, 1));
  EXPECT_EQ("170", Cell(wb, 1, 1));
  EXPECT_EQ("1", Cell(wb, 1, 2));  // the full-width digit an input method types
  Workbook label;
  label.SetCurrentCell(0, 4);
  ASSERT_TRUE(PasteUtf8Text(label, host, "あいうえおかきくけこ"));
  EXPECT_EQ("あいうえおかきくけ", Cell(label, 0, 4));  // 18 bytes: no half character
}

TEST(CellClipboard, BigTextsAreRefusedOrPastedWithoutTrouble) {
  Workbook wb;
  ScriptedHost host;
  EXPECT_FALSE(PasteText(wb, host, std::string(4 << 20, '\n')));
  EXPECT_FALSE(PasteText(wb, host, std::string(4 << 20, '\t')));
  EXPECT_TRUE(PasteText(wb, host, std::string(4 << 20, '7')));
  EXPECT_EQ("", Cell(wb, 1, 1));  // 4 MB of digits is no number a cell can hold
  ScriptedHost again;
  again.Answers = {Answer::Ok};
  EXPECT_TRUE(PasteText(wb, again, "1.5" + std::string(4 << 20, '0')));
  EXPECT_EQ("1.50000000000000000", Cell(wb, 1, 1));
}

TEST(CellClipboard, NumbersThatWouldBeCutIntoAnotherAreDroppedAndSaid) {
  Workbook wb;
  wb.SetCurrentCell(1, 1);
  ScriptedHost host;
  ASSERT_TRUE(PasteText(wb, host, "1\t12345678901234567890123\r\n00000000000000000001\tx\r\n"));
  EXPECT_EQ("1", Cell(wb, 1, 1));
  EXPECT_EQ("", Cell(wb, 2, 1));
  EXPECT_EQ("", Cell(wb, 1, 2));
  EXPECT_EQ("", Cell(wb, 2, 2));
  EXPECT_EQ(std::vector<std::string>{"数値として読めないため貼り付けなかった値が1個あります（最初はC2R2「x」）。\n"
                                     "19バイトに収まらないため貼り付けなかった数値が2個あります（最初はC2R1）。"},
            host.Texts());
}

TEST(CellClipboard, NumbersFromOtherProgramsArePastedAsTheirPlainDecimals) {
  struct Case { const char* field; const char* stored; };
  for (const Case& c : {Case{" 5", "5"}, Case{"5 ", "5"}, Case{"１２", "12"}, Case{"−3", "-3"},
                        Case{"1e-3", "0.001"}, Case{"1E5", "100000"}, Case{"6e1", "60"}}) {
    for (bool utf8 : {true, false}) {
      Workbook wb;
      wb.SetCurrentCell(2, 3);
      ScriptedHost host;
      ASSERT_TRUE(utf8 ? PasteUtf8Text(wb, host, c.field) : PasteText(wb, host, Sj(c.field)));
      EXPECT_EQ(c.stored, Cell(wb, 2, 3)) << c.field;
      EXPECT_TRUE(host.Messages.empty()) << c.field;
    }
  }
}

TEST(CellClipboard, WhatIsNoNumberIsDroppedAndSaidWithTheFirstField) {
  Workbook wb;
  wb.SetCurrentCell(1, 1);
  ScriptedHost host;
  ASSERT_TRUE(PasteUtf8Text(wb, host, "2\t1,5\r\nabc\t3\r\n1e40\t4\r5\r\n"));
  EXPECT_EQ("", Cell(wb, 2, 1));
  EXPECT_EQ("4", Cell(wb, 2, 3));
  EXPECT_EQ(std::vector<std::string>{"数値として読めないため貼り付けなかった値が2個あります（最初はC2R1「1,5」）。\n"
                                     "19バイトに収まらないため貼り付けなかった数値が1個あります（最初はC1R3）。\n"
                                     "途中に復帰文字（CR）があり、その後ろを捨てた文字列が1個あります（最初はC2R3）。"},
            host.Texts());
  // A long field is quoted by its start only.
  Workbook big;
  big.SetCurrentCell(1, 1);
  ScriptedHost again;
  ASSERT_TRUE(PasteUtf8Text(big, again, std::string(5000, 'x')));
  EXPECT_EQ(std::vector<std::string>{"数値として読めないため貼り付けなかった値が1個あります（最初はC1R1「" +
                                     std::string(20, 'x') + "…」）。"},
            again.Texts());
}

TEST(CellClipboard, LoneCarriageReturnsEndRows) {
  for (std::string end : {"\r", "\r\n"}) {
    Workbook wb;
    wb.SetCurrentCell(2, 5);
    ScriptedHost host;
    ASSERT_TRUE(PasteText(wb, host, "1\t2" + end + "3\t4" + end));
    EXPECT_EQ("1", Cell(wb, 2, 5));
    EXPECT_EQ("4", Cell(wb, 3, 6)) << end.size();
    EXPECT_EQ(6, wb.SelEndRow);
  }
}

}  // namespace
}  // namespace dalvora::test
