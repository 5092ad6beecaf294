#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "model/CommandTable.h"
#include "model/Workbook.h"

namespace dalvora {
namespace {

// Expected enabling, one string per command: the views 0..5 in which it is
// enabled, with the clipboard holding text ("c" marks Paste's extra need).
const std::map<int, std::string> kEnabledIn = {
    {24331, "012345"}, {24332, "012345"}, {24333, "012345"}, {24334, "012345"},
    {1, "012345"},     {131, "012345"},   {132, "012345"},   {24310, "012345"}, {24322, "0"},
    {24323, "01234"},  {24324, "0c"},     {101, "012345"},   {106, "012345"},
    {107, "012345"},   {108, "012345"},   {109, "012345"},   {110, "012345"},
    {111, "012345"},   {112, "012345"},   {113, "012345"},   {114, "012345"},
    {115, "012345"},   {116, "012345"},   {117, "012345"},   {118, "012345"},
    {119, "012345"},   {102, "012345"},   {120, "012345"},   {121, "012345"},
    {122, "012345"},   {105, "0"},        {123, "0"},        {124, "012345"},
    {125, "01234"},    {103, "01245"},    {127, "01345"},    {128, "01235"},
    {126, "01235"},    {129, "01235"},    {104, "12345"},    {130, "02345"},
    {2001, "012345"},  {2002, "012345"},  {2009, "012345"},  {133, "234"},
    {134, "012345"},   {135, "012345"},   {137, "012345"},   {138, "012345"},
    {24325, ""},       {24326, ""},  // only with steps to undo or redo, below
    {139, ""},  // only with a report of this run in the results, below
};

TEST(CommandTable, EveryCommandIsEnabledInExactlyItsViews) {
  ASSERT_EQ(Commands().size(), kEnabledIn.size());
  for (const CommandInfo& c : Commands()) {
    auto it = kEnabledIn.find(c.Id);
    ASSERT_NE(it, kEnabledIn.end()) << c.Id;
    const std::string& views = it->second;
    const bool needsClipboard = views.find('c') != std::string::npos;
    for (int view = 0; view <= 5; ++view) {
      const bool expected = views.find(char('0' + view)) != std::string::npos;
      EXPECT_EQ(IsCommandEnabled(c.Id, view, true), expected) << c.Id << " view " << view;
      EXPECT_EQ(IsCommandEnabled(c.Id, view, false), expected && !needsClipboard)
          << c.Id << " view " << view;
    }
  }
  EXPECT_FALSE(IsCommandEnabled(999, 0, true));
}

TEST(CommandTable, UndoAndRedoFollowTheirStepsInEveryView) {
  for (int view = 0; view <= 5; ++view)
    for (bool can : {false, true}) {
      EXPECT_EQ(IsCommandEnabled(24325, view, false, can, !can), can) << view;
      EXPECT_EQ(IsCommandEnabled(24326, view, false, can, !can), !can) << view;
    }
}

TEST(CommandTable, TheReproducingCommandFollowsTheReportOfThisRunInEveryView) {
  for (int view = 0; view <= 5; ++view)
    for (bool holds : {false, true}) EXPECT_EQ(IsCommandEnabled(139, view, true, true, true, holds), holds) << view;
  EXPECT_STREQ(FindCommand(139)->MenuText, "結果を再現するコマンドをコピー(&M)");
  EXPECT_STREQ(FindCommand(139)->Hint, "統計結果を再現するdalvora-batchのコマンドをクリップボードへコピーする");
}

TEST(CommandTable, MenusHoldEveryCommandOnceInOrder) {
  std::set<int> seen;
  std::string titles;
  for (const MenuInfo& m : Menus()) {
    titles += std::string(m.Title) + " ";
    for (int id : m.Items) {
      if (id == 0) continue;
      ASSERT_NE(FindCommand(id), nullptr) << id;
      EXPECT_TRUE(seen.insert(id).second) << id;
    }
  }
  EXPECT_EQ(seen.size(), Commands().size());
  EXPECT_EQ(titles, "ﾌｧｲﾙ(&F) 編集(&E) 統計(&S) 相関(&C) ﾃﾞｰﾀ設定(&D) ｸﾞﾗﾌ(&G) ｳｨﾝﾄﾞｳ(&W) ﾍﾙﾌﾟ(&H) ");
  const MenuInfo& file = Menus()[0];
  const int expectedFile[] = {24331, 24332, 0, 24333, 24334, 0, 1, 0, 131, 132, 0, 24310};
  ASSERT_EQ(file.Items.size(), std::size(expectedFile));
  for (size_t i = 0; i < file.Items.size(); ++i) EXPECT_EQ(file.Items[i], expectedFile[i]);
  const MenuInfo& graphs = Menus()[5];
  const int expectedGraphs[] = {103, 127, 128, 126, 129, 0, 133};
  ASSERT_EQ(graphs.Items.size(), std::size(expectedGraphs));
  for (size_t i = 0; i < graphs.Items.size(); ++i) EXPECT_EQ(graphs.Items[i], expectedGraphs[i]);
  // The rank comparisons follow Kruskal-Wallis; the report settings end the menu.
  const MenuInfo& stats = Menus()[2];
  const int expectedStats[] = {101, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 134, 135, 116, 117, 118, 119, 0, 137, 138};
  ASSERT_EQ(stats.Items.size(), std::size(expectedStats));
  for (size_t i = 0; i < stats.Items.size(); ++i) EXPECT_EQ(stats.Items[i], expectedStats[i]);
}

TEST(CommandTable, TheReportSectionsAreCheckItemsAtTheEndOfTheStatisticsMenu) {
  const MenuInfo& stats = Menus()[2];
  ASSERT_GE(stats.Items.size(), 3u);
  const size_t n = stats.Items.size();
  EXPECT_EQ(stats.Items[n - 3], 0);
  EXPECT_EQ(stats.Items[n - 2], cmd::EffectSizes);
  EXPECT_EQ(stats.Items[n - 1], cmd::Assumptions);
  EXPECT_STREQ(FindCommand(137)->MenuText, "効果量と信頼区間を報告に加える(&Z)");
  EXPECT_STREQ(FindCommand(138)->MenuText, "前提条件の検定を報告に加える(&Q)");
  for (const CommandInfo& c : Commands())
    EXPECT_EQ(IsCheckCommand(c.Id), c.Id == 137 || c.Id == 138) << c.Id;
}

TEST(CommandTable, TextsHintsAndAccelerators) {
  EXPECT_STREQ(FindCommand(24322)->MenuText, "切り取り(&T)\tCtrl+X");
  EXPECT_STREQ(FindCommand(24310)->MenuText, "終了(&X)\tAlt+F4");
  EXPECT_STREQ(FindCommand(124)->MenuText, "３群以上のﾃﾞｰﾀ設定（１因子）(&O)...");
  EXPECT_STREQ(FindCommand(101)->Hint, "対象データ：選択された列");
  EXPECT_STREQ(FindCommand(134)->MenuText, "Steel-Dwassの方法(&L)");
  EXPECT_STREQ(FindCommand(135)->MenuText, "Steelの方法（対照との比較）(&E)...");
  for (int id : {134, 135}) EXPECT_STREQ(FindCommand(id)->Hint, FindCommand(115)->Hint) << id;
  for (int id : {105, 123, 124, 125}) EXPECT_EQ(FindCommand(id)->Hint, nullptr) << id;
  EXPECT_STREQ(FindCommand(24325)->MenuText, "元に戻す(&U)\tCtrl+Z");
  EXPECT_STREQ(FindCommand(24326)->MenuText, "やり直し(&R)\tCtrl+Y");
  ASSERT_EQ(Accelerators().size(), 6u);
  EXPECT_STREQ(Accelerators()[0].Key, "Ctrl+X");
  EXPECT_EQ(Accelerators()[0].Id, 24322);
  EXPECT_EQ(Accelerators()[1].Id, 24323);
  EXPECT_EQ(Accelerators()[2].Id, 24324);
  const std::pair<std::string, int> undoKeys[] = {{"Ctrl+Z", 24325}, {"Ctrl+Y", 24326}, {"Ctrl+Shift+Z", 24326}};
  for (size_t i = 0; i < std::size(undoKeys); ++i) {
    EXPECT_EQ(Accelerators()[3 + i].Key, undoKeys[i].first);
    EXPECT_EQ(Accelerators()[3 + i].Id, undoKeys[i].second);
  }
  const MenuInfo& edit = Menus()[1];
  const int expectedEdit[] = {24325, 24326, 0, 24322, 24323, 24324, 0, 139};
  ASSERT_EQ(edit.Items.size(), std::size(expectedEdit));
  for (size_t i = 0; i < edit.Items.size(); ++i) EXPECT_EQ(edit.Items[i], expectedEdit[i]);
}

}  // namespace
}  // namespace dalvora
