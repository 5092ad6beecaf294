#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "io/TextImport.h"
#include "model/Cp932.h"

namespace dalvora::test {
namespace {

std::string Cell(const Workbook& wb, int c, int r) { return Cp932ToUtf8(wb.Columns[c].CellText(r)); }

struct Imported {
  std::unique_ptr<Workbook> wb = std::make_unique<Workbook>();
  ScriptedHost host;
  bool ok = false;
};

std::unique_ptr<Imported> Import(const std::string& bytes) {
  auto out = std::make_unique<Imported>();
  out->ok = ImportTextBytes(*out->wb, out->host, bytes);
  return out;
}

TEST(TextImport, TwoLinesWithCrLfAndShiftJisCaptions) {
  auto in = Import(Sj("名前,身長\r\nA,170\r\n"));
  ASSERT_TRUE(in->ok);
  EXPECT_EQ("名前", Cell(*in->wb, 0, 0));
  EXPECT_EQ("身長", Cell(*in->wb, 1, 0));
  EXPECT_EQ("A", Cell(*in->wb, 0, 1));
  EXPECT_EQ("170", Cell(*in->wb, 1, 1));
  EXPECT_EQ(170.0, in->wb->Columns[1].Value(1));
  EXPECT_TRUE(in->host.Messages.empty());
}

TEST(TextImport, Utf8CsvWithJapaneseLabelsAndByteOrderMark) {
  for (std::string bom : {"", "\xEF\xBB\xBF"}) {
    auto in = Import(bom + "名前,身長,体重\n田中,170,60.5\n");
    ASSERT_TRUE(in->ok);
    EXPECT_EQ("名前", Cell(*in->wb, 0, 0));
    EXPECT_EQ("体重", Cell(*in->wb, 2, 0));
    EXPECT_EQ(Sj("田中"), in->wb->Columns[0].CellText(1));
    EXPECT_EQ(60.5, in->wb->Columns[2].Value(1));
  }
}

TEST(TextImport, DataFieldsMustBePlainNumbers) {
  // Field, whether it is kept in a data cell.
  struct Case { const char* field; bool kept; };
  for (const Case& c : {Case{"12ab", false}, Case{" 12", false}, Case{"+5", true}, Case{"-5", true},
                        Case{"1.5", true}, Case{".5", true}, Case{"1.2.3", false}, Case{"1-2", false},
                        Case{"\"3\"", false}, Case{"1e5", false}}) {
    auto in = Import(std::string("x,y\nr,") + c.field + "\n");
    EXPECT_EQ(c.kept ? c.field : "", Cell(*in->wb, 1, 1)) << c.field;
    EXPECT_EQ(c.kept ? 0u : 1u, in->host.Messages.size()) << c.field;
  }
  auto labels = Import("\"q\",x\n\"r\",1\n");
  EXPECT_EQ("\"q\"", Cell(*labels->wb, 0, 0));
  EXPECT_EQ("\"r\"", Cell(*labels->wb, 0, 1));
}

TEST(TextImport, DroppedFieldsAreCountedAndTheFirstNamed) {
  auto in = Import("a,b,c\n1,2,3\n4,x,y\n5,6,z\n");
  ASSERT_TRUE(in->ok);
  ASSERT_EQ(1u, in->host.Messages.size());
  EXPECT_EQ("数値ではないため読み込まなかったデータが3個あります（最初はC1R2）。",
            in->host.Messages[0].Text);
  EXPECT_EQ("", in->host.Messages[0].Caption);
  EXPECT_EQ("3", Cell(*in->wb, 2, 1));
}

TEST(TextImport, CharactersShiftJisCannotHoldBecomeQuestionMarks) {
  auto in = Import("😀a,b\n行,1\n");
  EXPECT_EQ("?a", Cell(*in->wb, 0, 0));
  ASSERT_EQ(1u, in->host.Messages.size());
  EXPECT_EQ("Shift-JISで表せない文字1個を「?」に置き換えました。", in->host.Messages[0].Text);
  auto both = Import("😀,x\nr,🎉\n");
  ASSERT_EQ(1u, both->host.Messages.size());
  EXPECT_EQ("数値ではないため読み込まなかったデータが1個あります（最初はC1R1）。\n"
            "Shift-JISで表せない文字1個を「?」に置き換えました。",
            both->host.Messages[0].Text);
}

TEST(TextImport, FieldsAreCutTo19BytesBetweenCharacters) {
  auto in = Import("あいうえおかきくけこ,x\nr," + std::string(25, '7') + "\n");
  EXPECT_EQ(std::string(19, '7'), Cell(*in->wb, 1, 1));
  EXPECT_EQ("あいうえおかきくけ", Cell(*in->wb, 0, 0));  // 18 bytes: no half character
}

TEST(TextImport, LastLineWithoutLineFeedIsImported) {
  auto in = Import("a\tb\n1\t2\n3\t4");
  EXPECT_EQ("4", Cell(*in->wb, 1, 2));
  auto oneLine = Import("x,y,z");
  EXPECT_EQ("z", Cell(*oneLine->wb, 2, 0));
}

TEST(TextImport, ShortLinesLeaveCellsEmptyWithoutShifting) {
  auto in = Import("a,b,c\n1\n2,3,4\n");
  EXPECT_EQ("", Cell(*in->wb, 1, 1));
  EXPECT_EQ("3", Cell(*in->wb, 1, 2));
  EXPECT_EQ("4", Cell(*in->wb, 2, 2));
}

TEST(TextImport, SizeLimits) {
  std::string lines300;
  for (int i = 0; i < 300; ++i) lines300 += "1\n";
  std::string fields30 = "0";
  for (int i = 1; i < 30; ++i) fields30 += (i % 2 ? "," : "\t") + std::string("1");
  struct Case { std::string text; bool ok; };
  for (const Case& c : {Case{lines300, true}, Case{lines300 + "1\n", false}, Case{lines300 + "1", false},
                        Case{fields30 + "\n", true}, Case{fields30 + ",1\n", false},
                        Case{"a\n" + fields30 + "\t1", false}}) {
    auto wb = Sheet({{"keep", "1"}});
    wb->Modified = true;
    ScriptedHost host;
    EXPECT_EQ(c.ok, ImportTextBytes(*wb, host, c.text)) << c.text.size();
    if (c.ok) {
      EXPECT_TRUE(host.Messages.empty());
      EXPECT_FALSE(wb->Modified);
    } else {
      EXPECT_EQ(std::vector<std::string>{"ファイルが大きすぎます。読み込めません。"}, host.Texts());
      EXPECT_EQ("keep", Cell(*wb, 1, 0));
      EXPECT_TRUE(wb->Modified);
    }
  }
  auto full = Import(lines300);
  EXPECT_EQ("1", Cell(*full->wb, 0, 299));
  auto wide = Import(fields30 + "\n");
  EXPECT_EQ("1", Cell(*wide->wb, 29, 0));
}

TEST(TextImport, ReplacesSheetAndDesignsButKeepsResultsAndColumnChoices) {
  auto wb = Sheet({{"old", "1", "2"}});
  wb->Results.SetText("r\r\n");
  wb->XCol = 3;
  wb->ColWidths[2] = 50;
  wb->GroupFlags[1] = wb->GroupFlagsSaved[1] = 1;
  wb->TwoFactorGrid[0][0] = 1;
  wb->FactorANames[0][0] = 'a';
  wb->CurrentCol = 2;
  wb->Untitled = true;
  ScriptedHost host;
  ASSERT_TRUE(ImportTextBytes(*wb, host, "x\n"));
  EXPECT_EQ("", Cell(*wb, 1, 1));
  EXPECT_EQ("r\r\n", wb->Results.View());
  EXPECT_EQ(3, wb->XCol);
  EXPECT_EQ(50, wb->ColWidths[2]);
  EXPECT_EQ(0, wb->GroupFlags[1]);
  EXPECT_EQ(Workbook::kUnset, wb->TwoFactorGrid[0][0]);
  EXPECT_EQ('\0', wb->FactorANames[0][0]);
  EXPECT_EQ(1, wb->CurrentCol);
  EXPECT_FALSE(wb->Untitled);
}

TEST(TextImport, FileShowsTheNoticeAndAnUnreadableFileChangesNothing) {
  ScratchDir dir;
  WriteBytes(dir.Path("a.csv"), "h\n5\n");
  auto wb = Sheet({{"keep"}});
  ScriptedHost host;
  ASSERT_TRUE(ImportText(*wb, host, dir.Path("a.csv")));
  ASSERT_EQ(1u, host.Messages.size());
  EXPECT_EQ(ImportNotice(), host.Messages[0].Text);
  EXPECT_EQ("Dalvora", host.Messages[0].Caption);
  EXPECT_EQ("5", Cell(*wb, 0, 1));

  SetCell(*wb, 1, 0, "keep");
  ScriptedHost missing;
  EXPECT_FALSE(ImportText(*wb, missing, dir.Path("none.csv")));
  ASSERT_EQ(2u, missing.Messages.size());
  EXPECT_EQ("ファイル「" + dir.Path("none.csv") + "」を開けませんでした。\nNo such file or directory",
            missing.Messages[1].Text);
  EXPECT_EQ("keep", Cell(*wb, 1, 0));
}

TEST(TextImport, BigSingleLineStaysBounded) {
  // 8 MB in one label field: imported, cut to 19 bytes.
  auto in = Import(std::string(8 << 20, 'a') + "\n");
  ASSERT_TRUE(in->ok);
  EXPECT_EQ(std::string(19, 'a'), Cell(*in->wb, 0, 0));
  auto many = Import(std::string(4 << 20, '\n'));
  EXPECT_FALSE(many->ok);
}

}  // namespace
}  // namespace dalvora::test
