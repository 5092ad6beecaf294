// A data file whose stored values had to be changed on reading is read, but
// says so in one message and leaves the workbook modified.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "IoTestSupport.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "io/DataFile.h"
#include "io/FileCommands.h"

namespace dalvora::test {
namespace {

const char* const kHead = "ファイル「odd.dlv」には正しくない値があったため、直して読み込みました。\n";
const char* const kTail = "\n保存すると、直した値が書き込まれます。";

// A small sound file: cell (1, 1) "abcd" as the last of four cells, results "xyz".
std::string SoundFile(const std::function<void(Workbook&)>& edit = {}) {
  Workbook wb;
  SetCell(wb, 1, 1, "abcd");
  wb.Results.SetText("xyz");
  if (edit) edit(wb);
  return DataFileBytes(wb);
}

std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
  bytes.replace(bytes.find(from), from.size(), to);
  return bytes;
}

struct RepairCase {
  const char* What;
  std::string Bytes;
  const char* Line;  // the line that names the kind of value
  std::function<bool(const Workbook&)> Repaired;
};

std::vector<RepairCase> RepairCases() {
  return {
      {"group flag 7", SoundFile([](Workbook& w) { w.GroupFlags[5] = 7; }),
       "・１因子のデータ設定に正しくない値がありました。",
       [](const Workbook& w) { return w.GroupFlags[5] == 1; }},
      {"saved flag -1", SoundFile([](Workbook& w) { w.GroupFlagsSaved[2] = -1; }),
       "・１因子のデータ設定に正しくない値がありました。",
       [](const Workbook& w) { return w.GroupFlagsSaved[2] == 1; }},
      {"flag on the label column", SoundFile([](Workbook& w) { w.GroupFlags[0] = 1; }),
       "・１因子のデータ設定に正しくない値がありました。",
       [](const Workbook& w) { return w.GroupFlags[0] == 0; }},
      {"grid entry 31", SoundFile([](Workbook& w) { w.TwoFactorGrid[0][0] = 31; }),
       "・２因子のデータ設定に1から30以外の列番号がありました。",
       [](const Workbook& w) { return w.TwoFactorGrid[0][0] == Workbook::kUnset; }},
      {"grid entry 0", SoundFile([](Workbook& w) { w.TwoFactorGrid[4][4] = 0; }),
       "・２因子のデータ設定に1から30以外の列番号がありました。",
       [](const Workbook& w) { return w.TwoFactorGrid[4][4] == Workbook::kUnset; }},
      {"width 3", SoundFile([](Workbook& w) { w.ColWidths[2] = 3; }),
       "・列幅が25から10000の範囲を外れていました。",
       [](const Workbook& w) { return w.ColWidths[2] == 25; }},
      {"width 2^30", SoundFile([](Workbook& w) { w.ColWidths[30] = 1 << 30; }),
       "・列幅が25から10000の範囲を外れていました。",
       [](const Workbook& w) { return w.ColWidths[30] == 10000; }},
      {"NUL in a cell", Replaced(SoundFile(), std::string("abcd\0", 5), std::string("ab\0d\0", 5)),
       "・セルの文字列の途中に0のバイトがあり、その後ろを捨てました。",
       [](const Workbook& w) { return std::string(w.Columns[1].CellText(1)) == "ab"; }},
      {"NUL in the results", Replaced(SoundFile(), std::string("xyz\0", 4), std::string("x\0z\0", 4)),
       "・統計結果の途中に0のバイトがあり、その後ろを捨てました。",
       [](const Workbook& w) { return w.Results.View() == "x"; }},
  };
}

TEST(DataFileRepairs, EachKindIsSaidOnceAndLeavesTheWorkbookModified) {
  for (const RepairCase& c : RepairCases()) {
    auto wb = std::make_unique<Workbook>();
    ScriptedHost host;
    ASSERT_TRUE(ReadDataFileBytes(*wb, host, c.Bytes, "odd.dlv")) << c.What;
    ASSERT_EQ(host.Messages.size(), 1u) << c.What;
    EXPECT_EQ(host.Messages[0].Text, std::string(kHead) + c.Line + kTail) << c.What;
    EXPECT_EQ(host.Messages[0].Caption, "") << c.What;
    EXPECT_TRUE(c.Repaired(*wb)) << c.What;
    EXPECT_TRUE(wb->Modified) << c.What;
    EXPECT_FALSE(wb->Untitled) << c.What;
    // What is saved then is the repaired workbook, and it reads without a word.
    auto back = std::make_unique<Workbook>();
    ScriptedHost quiet;
    ASSERT_TRUE(ReadDataFileBytes(*back, quiet, DataFileBytes(*wb), "odd.dlv")) << c.What;
    EXPECT_TRUE(quiet.Messages.empty()) << c.What;
    EXPECT_FALSE(back->Modified) << c.What;
  }
}

// The file on disk still holds the values that were repaired, so no undo
// may bring the workbook back to "unmodified" before it is saved.
TEST(DataFileRepairs, RepairedWorkbookStaysModifiedThroughEditAndUndo) {
  ScratchDir dir;
  WriteBytes(dir.Path("odd.dlv"), RepairCases()[0].Bytes);
  auto wb = std::make_unique<Workbook>();
  ScriptedHost host;
  ASSERT_TRUE(FileDrop(*wb, host, dir.Path("odd.dlv")));
  ASSERT_TRUE(wb->Modified);
  wb->SetCurrentCell(3, 1);
  wb->SetXFromCurrent(host);
  ASSERT_TRUE(wb->History.Undo(*wb));
  EXPECT_TRUE(wb->Modified);
}

TEST(DataFileRepairs, SeveralKindsShareOneMessageAndSoundValuesNeedNone) {
  const std::string bytes = Replaced(SoundFile([](Workbook& w) {
                                       w.ColWidths[0] = -5;
                                       w.GroupFlags[3] = 2;
                                     }),
                                     std::string("abcd\0", 5), std::string("a\0cd\0", 5));
  auto wb = std::make_unique<Workbook>();
  ScriptedHost host;
  ASSERT_TRUE(ReadDataFileBytes(*wb, host, bytes, "odd.dlv"));
  EXPECT_EQ(host.Texts(), std::vector<std::string>{std::string(kHead) +
                                                   "・１因子のデータ設定に正しくない値がありました。\n"
                                                   "・列幅が25から10000の範囲を外れていました。\n"
                                                   "・セルの文字列の途中に0のバイトがあり、その後ろを捨てました。" +
                                                   kTail});

  // The values at the edges of what is valid, and the unset grid entry, are no repair.
  const std::string edges = SoundFile([](Workbook& w) {
    w.ColWidths[1] = 25;
    w.ColWidths[2] = 10000;
    w.GroupFlags[30] = w.GroupFlagsSaved[30] = 1;
    w.TwoFactorGrid[0][0] = 1;
    w.TwoFactorGrid[0][1] = 30;
  });
  ScriptedHost quiet;
  ASSERT_TRUE(ReadDataFileBytes(*wb, quiet, edges, "odd.dlv"));
  EXPECT_TRUE(quiet.Messages.empty());
  EXPECT_FALSE(wb->Modified);
}

}  // namespace
}  // namespace dalvora::test
