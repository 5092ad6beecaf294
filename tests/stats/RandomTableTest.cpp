// Random allocation tables: the properties every table must have, over many
// seeds, and the report layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../support/ReportMatch.h"
#include "../support/ScriptedHost.h"
#include "model/Numbers.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"
#include "stats/RandomTable.h"

namespace dalvora {
namespace {

using test::ScriptedHost;

// Complete is held to its totals alone: a row may repeat a group as long as each group fills r of
// the r * g cells. Blocks is held row by row. A failed ASSERT leaves only this helper, so the
// caller goes on with its next seed.
void CheckTables(const RandomTables& t, int g, int r) {
  // Groups are numbered from 1, so the counters have one slot more than there are groups and slot
  // 0 stays unused.
  int total[RandomTables::kMaxGroups + 1] = {};
  for (int i = 0; i < r; ++i) {
    int inBlock[RandomTables::kMaxGroups + 1] = {};
    for (int j = 0; j < g; ++j) {
      const int c = t.Complete[i][j], b = t.Blocks[i][j];
      // Must come before the counting: c and b index the arrays below, and the fatal check returns
      // before a value out of range could write outside them.
      ASSERT_TRUE(c >= 1 && c <= g && b >= 1 && b <= g);
      ++total[c];
      ++inBlock[b];
    }
    for (int x = 1; x <= g; ++x) ASSERT_EQ(inBlock[x], 1) << "block " << i << " is not a permutation";
  }
  for (int x = 1; x <= g; ++x) ASSERT_EQ(total[x], r) << "group " << x;
}

TEST(RandomTable, EveryGroupExactlyRTimesAndEveryBlockAPermutation) {
  // The smallest and the largest size the command accepts, then 3 by 7 and 7 by 3, where mixing up
  // rows and columns would show.
  const int sizes[][2] = {{2, 1}, {10, 30}, {3, 7}, {7, 3}};
  for (const auto& s : sizes)
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
      SCOPED_TRACE(testing::Message() << "g=" << s[0] << " r=" << s[1] << " seed=" << seed);
      // The product wraps modulo 2^64. As the multiplier is odd, the 300 seeds stay distinct, and
      // seed 0 stays 0.
      CheckTables(MakeRandomTables(s[0], s[1], seed * 0x9E3779B97F4A7C15ull), s[0], s[1]);
    }
}

TEST(RandomTable, SeedDecidesTheOrder) {
  const RandomTables a = MakeRandomTables(10, 30, 1), b = MakeRandomTables(10, 30, 1);
  const RandomTables c = MakeRandomTables(10, 30, 2);
  EXPECT_EQ(std::memcmp(a.Complete, b.Complete, sizeof a.Complete), 0);
  EXPECT_NE(std::memcmp(a.Complete, c.Complete, sizeof a.Complete), 0);
}

// Plays a user who fills in both fields and confirms. The lambda keeps the pointers, not copies,
// so the strings must outlive the host's call, as literals do.
std::function<bool(RandomSettings&)> Typed(const char* groups, const char* repetitions) {
  return [groups, repetitions](RandomSettings& s) {
    // As the dialog hands them back: at most 4 characters and the NUL.
    std::snprintf(s.Groups, sizeof s.Groups, "%s", groups);
    std::snprintf(s.Repetitions, sizeof s.Repetitions, "%s", repetitions);
    return true;
  };
}

TEST(RandomTable, ReportLayout) {
  Workbook wb;
  ScriptedHost host;
  host.Seed = 12345;
  host.Random = Typed("2.5", "3");  // a fraction is truncated: g = 2
  EXPECT_EQ(RandomNumberTable(wb, host), Outcome::Reported);
  // Drawn again from the host's seed, so the expected text follows whatever the generator yields
  // and only the layout is fixed here.
  const RandomTables t = MakeRandomTables(2, 3, 12345);
  std::string expected = "<<< 乱数表の作成 >>>\r\n1から2までの整数の乱数表(繰り返し数3)\r\n[完全無作為化法]\r\n";
  for (int i = 0; i < 3; ++i) expected += Format("\t%3d\t%3d\r\n", t.Complete[i][0], t.Complete[i][1]);
  expected += "\r\n[乱塊法]\r\n";
  for (int i = 0; i < 3; ++i) expected += Format("\t%3d\t%3d\r\n", t.Blocks[i][0], t.Blocks[i][1]);
  expected += "\r\n";
  EXPECT_REPORT(wb.Results.View(), expected);
  EXPECT_EQ(std::string(wb.Options.Random.Groups), "2.5");  // kept for the next opening
  EXPECT_EQ(wb.View, ViewMode::Result);
}

TEST(RandomTable, RangeMessagesGroupFirst) {
  constexpr const char* kGroups = "Group数には2から10までの整数を入力してください。";
  constexpr const char* kReps = "繰り返し数には1から30までの整数を入力してください。";
  struct Case {
    const char* Groups;
    const char* Repetitions;
    const char* Message;
  };
  // With both fields wrong, as in "11" and "0", only the group message appears. "10.5" is refused
  // though it would truncate to 10: the limit applies before the fraction is dropped.
  const Case cases[] = {
      {"", "", kGroups},     {"11", "0", kGroups}, {"1", "5", kGroups},  {"abc", "5", kGroups},
      {"10.5", "5", kGroups}, {"2", "0", kReps},   {"2", "31", kReps},   {"10", "", kReps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.Groups << "' '" << c.Repetitions << "'");
    Workbook wb;
    ScriptedHost host;
    host.Random = Typed(c.Groups, c.Repetitions);
    EXPECT_EQ(RandomNumberTable(wb, host), Outcome::Refused);
    EXPECT_EQ(host.Texts(), std::vector<std::string>{c.Message});
    EXPECT_EQ(wb.Results.Length(), 0);
  }
  Workbook wb;
  ScriptedHost host;  // no dialog answer: cancelled
  EXPECT_EQ(RandomNumberTable(wb, host), Outcome::Cancelled);
  EXPECT_TRUE(host.Messages.empty());
}

TEST(RandomTable, FullFieldsWithoutTerminator) {
  Workbook wb;
  ScriptedHost host;
  host.Seed = 7;
  host.Random = [](RandomSettings& s) {
    // Read in full the fields give 10 and 30, both upper limits. Losing the last digit of the
    // first would leave 1, which is refused.
    std::memcpy(s.Groups, "00010", 5);  // five digits, no terminating zero
    std::memcpy(s.Repetitions, "00030", 5);
    return true;
  };
  EXPECT_EQ(RandomNumberTable(wb, host), Outcome::Reported);
}

}  // namespace
}  // namespace dalvora
