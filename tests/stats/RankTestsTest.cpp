// Wilcoxon, Mann-Whitney, Kruskal-Wallis and Friedman. Expected statistics
// come from a direct textbook computation (midranks by counting, tie groups
// by counting equal values), p values from the same fixed approximations
// computed separately.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/ReportMatch.h"
#include "../support/ScriptedHost.h"
#include "../support/Sheet.h"
#include "stats/Analyses.h"

namespace dalvora {
namespace {

using test::ScriptedHost;
using test::SetCell;
using test::SetColumn;

// Records how much report was written, and whether the wait cursor was on,
// when each message box appeared.
class WatchingHost : public ScriptedHost {
 public:
  // Keeps a reference to the workbook, so the workbook must outlive the host. The tests declare wb
  // first and the host after it.
  explicit WatchingHost(const Workbook& wb) : wb_(wb) {}
  Answer Ask(std::string_view text, std::string_view caption, Buttons buttons) override {
    // Measured before the call is handed to the base class. Entry i of both vectors belongs to the
    // i-th question asked; 0 means that the report had not been started when the box appeared.
    LengthAtMessage.push_back(wb_.Results.Length());
    CursorAtMessage.push_back(WaitCursorDepth);
    return ScriptedHost::Ask(text, caption, buttons);
  }
  std::vector<int> LengthAtMessage;
  std::vector<int> CursorAtMessage;

 private:
  const Workbook& wb_;
};

// Expected from both the Wilcoxon and the Mann-Whitney tests. The leading full-width space is part
// of the compared text.
constexpr const char* kSmallSample = "　データが少ないため、正確な危険率は計算できません。";

// The headings A and B are what the expected reports print after the column numbers, as in "第1列
// A".
std::unique_ptr<Workbook> XY(const std::vector<double>& x, const std::vector<double>& y) {
  return test::XYSheet(x, y, "A", "B");
}

// Both ends are included: Range(11, 20) gives ten values. It returns an empty vector when from is
// greater than to.
std::vector<double> Range(int from, int to) {
  std::vector<double> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// ------------------------------------------------------------------ Wilcoxon

TEST(Wilcoxon, ReportsEachBranch) {
  struct Case {
    const char* Name;
    std::vector<double> Differences;
    // The cases that warn have 4 to 6 nonzero differences, the silent ones 10 or 20. The exact
    // limit between them is not pinned here.
    bool Warns;
    // The U-Value line holds the smaller of the two rank sums: T+ = 13 and T- = 2 print 2.0. The p
    // value is two-sided, so z = 0 gives p = 1.
    const char* Numbers;
    const char* Judgement;
  };
  // Gives -1, -2, 3, ..., 10. The negative values hold ranks 1 and 2, so T- = 3 and T+ = 55 - 3 =
  // 52, which is 24.5 above the mean of 27.5.
  std::vector<double> halfNegative = {-1, -2};
  for (int i = 3; i <= 10; ++i) halfNegative.push_back(i);
  const Case cases[] = {
      // The zero difference is dropped: n = 5, T+ = 13, T- = 2, mean 7.5,
      // variance 13.75, z = 5.5 / sqrt(13.75).
      {"small sample", {1, -2, 0, 3, 4, 5}, true,
       "U-Value：   2.0\r\nTied Z-Value：1.4832\r\n危険率：p=0.1380\r\n\r\n",
       "両側検定：有意水準５％有意差なし　１％有意差なし\r\n"},
      // |d| = 1, 1, 2, 2: T+ = T- = 5 = mean, z = 0.
      {"balanced signs", {1, -1, 2, -2}, true,
       "U-Value：   5.0\r\nTied Z-Value：0.0000\r\n危険率：p=1.0000\r\n\r\n",
       "両側検定：有意水準５％有意差なし　１％有意差なし\r\n"},
      // |d| = 1, 1, 2, 3, 3, 4: two tie groups of two across signs, so the
      // variance is 22.75 - (18 - 6)/48 = 22.5 and z = 4.5 / sqrt(22.5).
      {"ties across signs", {1, -1, 2, 3, -3, 4}, true,
       "U-Value：   6.0\r\nTied Z-Value：0.9487\r\n危険率：p=0.3428\r\n\r\n",
       "両側検定：有意水準５％有意差なし　１％有意差なし\r\n"},
      // n = 20, T = 0: z = 105 / sqrt(717.5).
      {"p below 0.0001", Range(1, 20), false,
       "U-Value：   0.0\r\nTied Z-Value：3.9199\r\n危険率：p<0.0001\r\n\r\n",
       "両側検定：有意水準５％有意差あり　１％有意差あり\r\n"},
      // n = 10, T = 0: z = 27.5 / sqrt(96.25).
      {"p below 0.01", Range(1, 10), false,
       "U-Value：   0.0\r\nTied Z-Value：2.8031\r\n危険率：p=0.0051\r\n\r\n",
       "両側検定：有意水準５％有意差あり　１％有意差あり\r\n"},
      // T- = 3: z = 24.5 / sqrt(96.25).
      {"p below 0.05", halfNegative, false,
       "U-Value：   3.0\r\nTied Z-Value：2.4973\r\n危険率：p=0.0125\r\n\r\n",
       "両側検定：有意水準５％有意差あり　１％有意差なし\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // With Y all zero, X - Y is exactly the listed difference. Y has to be as long as X, because
    // columns of unequal length are refused as not paired.
    auto wb = XY(c.Differences, std::vector<double>(c.Differences.size(), 0.0));
    WatchingHost host(*wb);
    EXPECT_EQ(WilcoxonTest(*wb, host), Outcome::Reported);
    EXPECT_REPORT(wb->Results.View(),
                  std::string("<<< Wilcoxonの符号付順位和検定 >>>\r\nX:第1列 A\r\nY:第2列 B\r\n\r\n") +
                      c.Numbers + c.Judgement);
    if (c.Warns) {
      // An ASSERT, not an EXPECT: it leaves the test on a wrong count, so the index 0 reads below
      // have an element to look at.
      ASSERT_EQ(host.Messages.size(), 1u);
      EXPECT_EQ(host.Messages[0].Text, kSmallSample);
      EXPECT_EQ(host.Messages[0].Caption, "Dalvora");
      EXPECT_EQ(host.LengthAtMessage[0], 0);  // the warning comes before the report
    } else {
      EXPECT_TRUE(host.Messages.empty());
    }
    // Wilcoxon is expected to finish without the wait cursor, unlike the Mann-Whitney,
    // Kruskal-Wallis and Friedman reports, which show it once.
    EXPECT_EQ(host.WaitCursorShown, 0);
    EXPECT_EQ(wb->View, ViewMode::Result);
  }
}

TEST(Wilcoxon, Refusals) {
  {
    // Identical columns make every difference zero. Zero differences are dropped, so n = 0 and
    // nothing is left to rank.
    auto wb = XY({1, 2, 3}, {1, 2, 3});
    ScriptedHost host;
    EXPECT_EQ(WilcoxonTest(*wb, host), Outcome::Refused);
    EXPECT_EQ(host.Texts(), std::vector<std::string>{"データが正しくありません。"});
    EXPECT_EQ(wb->Results.Length(), 0);
  }
  {
    // Row 3 has an X value and no Y value, so the rows do not form pairs.
    auto wb = XY({1, 2, 3}, {1, 2});
    ScriptedHost host;
    EXPECT_EQ(WilcoxonTest(*wb, host), Outcome::Refused);
    EXPECT_EQ(host.Texts(), std::vector<std::string>{"Ｘ，Ｙが対応したデータになっていません。"});
  }
}

// -------------------------------------------------------------- Mann-Whitney

std::string MannWhitneyReport(const char* numbers, const char* plus, const char* minus,
                              const char* both) {
  // The first literal is wrapped in std::string because two plain literals cannot be joined with
  // +. The caller passes the number line and then the three judgements in report order: H1+, H1-
  // and the two-sided H1.
  return std::string(
             "<<< Mann-WhitneyのU検定 >>>\r\nＸ：第1列 A\r\nＹ：第2列 B\r\n\r\n"
             "U-Value\t上側確率\t下側確率\t両側確率\r\n"
             "--------------------------------------------------------------\r\n") +
         numbers +
         "[仮説]\r\nＨ１+：Ｘの方が大きい値を与える傾向がある。\r\n"
         "Ｈ１-：Ｙの方が大きい値を与える傾向がある。\r\n"
         "Ｈ１：Ｈ１+とＨ１-のどちらかが成立する。\r\n\r\n[判定]\r\n" +
         plus + minus + both;
}

TEST(MannWhitney, ReportsEachBranch) {
  struct Case {
    const char* Name;
    std::vector<double> X, Y;
    bool Warns;
    // U belongs to X and is not the smaller of the two possible values: U = R1 - n1(n1 + 1)/2, so
    // 155 - 55 = 100 when X lies above Y and 73 - 55 = 18 when Y does. Each judgement uses its own
    // p: in the last case H1- is accepted at 1 % with 0.0077, while the two-sided H1 with 0.0153
    // is accepted at 5 % but rejected at 1 %.
    std::string Report;
  };
  const Case cases[] = {
      // X entirely above Y: R1 = 155, U = n1 n2 = 100, V = 100 (8000 - 20)/4560
      // = 175, Z = 50 / sqrt(175).
      {"X above Y", Range(11, 20), Range(1, 10), false,
       MannWhitneyReport(" 100.0\t\tp=0.0001\tp=0.9999\tp=0.0002\r\n\r\n",
                         "有意水準５％Ｈ１+を採択 １％Ｈ１+を採択\r\n",
                         "有意水準５％Ｈ１-を棄却 １％Ｈ１-を棄却\r\n",
                         "有意水準５％Ｈ１を採択 １％Ｈ１を採択\r\n\r\n")},
      // Ranks 1, 3, 3, 5.5 | 3, 5.5, 7: R1 = 12.5, U = 2.5; tie groups 3 and 2,
      // V = 12 (343 - 35)/504, Z = (12.5 - 16)/sqrt(V).
      {"small samples with ties", {1, 2, 2, 3}, {2, 3, 4}, true,
       MannWhitneyReport("   2.5\t\tp=0.9026\tp=0.0974\tp=0.1947\r\n\r\n",
                         "有意水準５％Ｈ１+を棄却 １％Ｈ１+を棄却\r\n",
                         "有意水準５％Ｈ１-を棄却 １％Ｈ１-を棄却\r\n",
                         "有意水準５％Ｈ１を棄却 １％Ｈ１を棄却\r\n\r\n")},
      // 1..10 against 5..14: R1 = 73, U = 18, six tie groups of two.
      {"Y above X", Range(1, 10), Range(5, 14), false,
       MannWhitneyReport("  18.0\t\tp=0.9923\tp=0.0077\tp=0.0153\r\n\r\n",
                         "有意水準５％Ｈ１+を棄却 １％Ｈ１+を棄却\r\n",
                         "有意水準５％Ｈ１-を採択 １％Ｈ１-を採択\r\n",
                         "有意水準５％Ｈ１を採択 １％Ｈ１を棄却\r\n\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto wb = XY(c.X, c.Y);
    WatchingHost host(*wb);
    EXPECT_EQ(MannWhitneyTest(*wb, host), Outcome::Reported);
    EXPECT_REPORT(wb->Results.View(), c.Report);
    if (c.Warns) {
      // Comparing the whole list also checks that exactly one message appeared.
      EXPECT_EQ(host.Texts(), std::vector<std::string>{kSmallSample});
      EXPECT_EQ(host.LengthAtMessage[0], 0);
      // Depth 0 means that the user answers the warning before the wait cursor is switched on.
      EXPECT_EQ(host.CursorAtMessage[0], 0);
    } else {
      EXPECT_TRUE(host.Messages.empty());
    }
    // Shown once and back to depth 0: a cursor that was switched on but not released would leave
    // the depth at 1.
    EXPECT_EQ(host.WaitCursorShown, 1);
    EXPECT_EQ(host.WaitCursorDepth, 0);
  }
}

// These samples are small enough to expect the warning as well, so the single message in the list
// shows that the refusal comes first. In the second case all five values form one tie group, and
// 5^3 - 5 minus the same tie term leaves a variance of 0, by which Z cannot be divided.
TEST(MannWhitney, RefusesDegenerateSamplesWithoutTheWarning) {
  struct Case {
    std::vector<double> X, Y;
    const char* Message;
  };
  const Case cases[] = {
      {{1, 2, 3}, {}, "Ｘ，Ｙの両方にデータがないと計算できません。"},
      {{4, 4, 4}, {4, 4}, "すべてのデータが同じ値のため、計算できません。"},  // V = 0
  };
  for (const Case& c : cases) {
    auto wb = XY(c.X, c.Y);
    ScriptedHost host;
    EXPECT_EQ(MannWhitneyTest(*wb, host), Outcome::Refused);
    EXPECT_EQ(host.Texts(), std::vector<std::string>{c.Message});
    EXPECT_EQ(host.WaitCursorShown, 0);
    EXPECT_EQ(wb->Results.Length(), 0);
  }
}

// ------------------------------------------------------------ Kruskal-Wallis

// Groups go to columns 1, 3, 4, ...; column 2 holds data that is not flagged.
std::unique_ptr<Workbook> Groups(const std::vector<std::vector<double>>& groups) {
  auto wb = std::make_unique<Workbook>();
  // If this column were wrongly taken in, its two values would change N and the ranks, and it
  // would appear in the list of selected columns.
  SetColumn(*wb, 2, {100, 200});
  int col = 1;
  for (const auto& g : groups) {
    // Row 0 holds the heading. The letter follows the column number, not the group number, so the
    // second group, in column 3, is headed "C".
    SetCell(*wb, col, 0, std::string(1, static_cast<char>('A' + col - 1)));
    SetColumn(*wb, col, g);
    // The flag is set even when g is empty, which is how a test gets a selected group without
    // data.
    wb->GroupFlags[col] = 1;
    // Steps 1, 3, 4, 5 and so on, jumping over the unflagged column 2.
    col = col == 1 ? 3 : col + 1;
  }
  return wb;
}

// Fits exactly three groups, placed by Groups() in columns 1, 3 and 4. A case with another number
// of groups would need its own heading.
constexpr const char* kKruskalHead =
    "<<< Kruskal-Wallis検定 >>>\r\n選択された列\r\n第1列:A\r\n第3列:C\r\n第4列:D\r\n\r\n";
// Expected only where p is below 0.05. The case that is not significant has a sentence saying that
// no comparison is made, and no pair lines.
constexpr const char* kKruskalCompare =
    "\r\n[多重比較]\r\n**:１％有意差あり。　*:５％有意差あり。　-:有意差なし。\r\n\r\n";

TEST(KruskalWallis, ReportsEachBranch) {
  struct Case {
    const char* Name;
    std::vector<std::vector<double>> Groups;
    std::string Body;
  };
  std::vector<std::vector<double>> large = {Range(1, 10), Range(11, 20), Range(21, 30)};
  const Case cases[] = {
      // R = 10, 34, 34: H0 = 12/156 (100 + 1156 + 1156)/4 - 39 = 7.384615; four
      // tie groups of two give C = 1 - 24/1716; p in [0.01, 0.05). The first two pairs have
      // D = 8.485 above crit01 = 6.358, and still only get "*".
      {"p below 0.05 never gives **", {{3, 4, 3, 2}, {7, 7, 9, 5}, {9, 5, 8, 6}},
       std::string("H=7.489362\r\np=0.0236\r\n有意水準５％有意差あり １％有意差なし\r\n") + kKruskalCompare +
           "第1列 v.s. 第3列：*\r\n第1列 v.s. 第4列：*\r\n第3列 v.s. 第4列：-\r\n\r\n"},
      // R = 10, 26, 42: H = 12/156 (100 + 676 + 1764)/4 - 39 = 9.846154.
      {"p below 0.01", {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}},
       std::string("H=9.846154\r\np=0.0073\r\n有意水準５％有意差あり １％有意差あり\r\n") + kKruskalCompare +
           "第1列 v.s. 第3列：**\r\n第1列 v.s. 第4列：**\r\n第3列 v.s. 第4列：**\r\n\r\n"},
      // R = 55, 155, 255: H = 12/930 (3025 + 24025 + 65025)/10 - 93 = 25.806452.
      {"p below 0.0001", large,
       std::string("H=25.806452\r\np<0.0001\r\n有意水準５％有意差あり １％有意差あり\r\n") + kKruskalCompare +
           "第1列 v.s. 第3列：**\r\n第1列 v.s. 第4列：**\r\n第3列 v.s. 第4列：**\r\n\r\n"},
      {"not significant", {{1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, 6}},
       "H=3.596920\r\np=0.1656\r\n有意水準５％有意差なし １％有意差なし\r\n"
       "有意水準５％で有意差がないため多重比較は行いません。\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto wb = Groups(c.Groups);
    ScriptedHost host;
    EXPECT_EQ(KruskalWallisTest(*wb, host), Outcome::Reported);
    EXPECT_REPORT(wb->Results.View(), std::string(kKruskalHead) + c.Body);
    // Groups of four values bring no small-sample message here, unlike the small samples in the
    // Wilcoxon and Mann-Whitney tests.
    EXPECT_TRUE(host.Messages.empty());
    EXPECT_EQ(host.WaitCursorShown, 1);
    EXPECT_EQ(host.WaitCursorDepth, 0);
  }
}

TEST(KruskalWallis, RefusesBeforeRanking) {
  struct Case {
    const char* Name;
    // The case owns its workbook. The named pointers below are moved into the table and are null
    // afterwards, so use c.Wb from then on.
    std::unique_ptr<Workbook> Wb;
    const char* Message;
  };
  auto tooMany = std::make_unique<Workbook>();
  for (int c = 1; c <= 30; ++c) {
    std::vector<double> v;
    // The values vary from 0 to 6, so the refusal cannot come from all values being equal. 30
    // columns of 51 values pass the limit of 1505 by 25.
    for (int i = 0; i < 51; ++i) v.push_back(i % 7);  // 1530 values in all
    SetColumn(*tooMany, c, v);
    tooMany->GroupFlags[c] = 1;
  }
  auto twoGroups = Groups({{1, 2}, {3, 4}});
  // Three columns are flagged but two hold data. The expected message is the one about an empty
  // group, so the group count goes by the flags.
  auto emptyGroup = Groups({{1, 2}, {3, 4}, {}});
  // The three values differ, so the check for equal values cannot be what refuses this book.
  auto singletons = Groups({{1}, {2}, {3}});  // N = k
  // One tie group of five: C = 1 - (125 - 5)/(125 - 5) = 0, and H is divided by C. The group sizes
  // 2, 1, 2 keep it clear of the refusal for single values.
  auto allEqual = Groups({{5, 5}, {5}, {5, 5}});  // C = 0
  Case cases[] = {
      {"two groups", std::move(twoGroups), "３群以上のデータ設定をおこなってください。"},
      {"an empty group", std::move(emptyGroup), "データのない群があります。計算できません。"},
      {"more than 1505 values", std::move(tooMany), "データが多すぎます。全部で1505個以内にしてください。"},
      {"one value in every group", std::move(singletons), "どの群もデータが１個だけのため、計算できません。"},
      {"all values equal", std::move(allEqual), "すべてのデータが同じ値のため、計算できません。"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScriptedHost host;
    EXPECT_EQ(KruskalWallisTest(*c.Wb, host), Outcome::Refused);
    EXPECT_EQ(host.Texts(), std::vector<std::string>{c.Message});
    EXPECT_EQ(host.WaitCursorShown, 0);
    EXPECT_EQ(c.Wb->Results.Length(), 0);
  }
}

// ------------------------------------------------------------------ Friedman

std::unique_ptr<Workbook> Table(const std::vector<std::vector<double>>& columns) {
  auto wb = std::make_unique<Workbook>();
  for (size_t c = 0; c < columns.size(); ++c) SetColumn(*wb, static_cast<int>(c) + 1, columns[c]);
  // The selection runs from the current cell to the SelEnd cell, here from C1R1 to the last cell
  // of the table.
  wb->CurrentCol = wb->CurrentRow = 1;
  wb->SelEndCol = static_cast<int>(columns.size());
  // The height is taken from the first column, so there must be at least one column, and the
  // columns should be equally long.
  wb->SelEndRow = static_cast<int>(columns[0].size());
  return wb;
}

TEST(Friedman, ReportsBothFactors) {
  struct Case {
    const char* Name;
    std::vector<std::vector<double>> Columns;
    const char* Range;
    const char* Column;
    // The expected row-factor text ends its lines with a bare \n where p is 0.01 or more and with
    // \r\n below that. The column-factor text uses \r\n throughout.
    const char* Row;
  };
  std::vector<std::vector<double>> wide;
  for (int c = 0; c < 5; ++c) {
    std::vector<double> v;
    // The step of 100 between columns exceeds the spread of 1 to 10 within one, so every row rises
    // from left to right and every column from top to bottom. Row 3, for example, is 3, 103, 203,
    // 303, 403.
    for (int i = 1; i <= 10; ++i) v.push_back(i + 100 * c);
    wide.push_back(v);
  }
  const Case cases[] = {
      // Each row ranks 1, 2 and each column ranks 1, 2: both statistics 2, df 1.
      {"2 x 2", {{1, 2}, {3, 4}}, "C1R1-C2R2",
       "p=0.1573\r\n有意水準５％有意差なし １％有意差なし\r\n\r\n",
       "p=0.1573\n有意水準５％有意差なし １％有意差なし\n\n"},
      // All values tied: every rank is the midrank, both statistics 0.
      {"all tied", {{5, 5}, {5, 5}}, "C1R1-C2R2",
       "p=1.0000\r\n有意水準５％有意差なし １％有意差なし\r\n\r\n",
       "p=1.0000\n有意水準５％有意差なし １％有意差なし\n\n"},
      // Column rank sums 15, 7, 8: 12/60 * 338 - 60 = 7.6, df 2; row rank sums
      // (midranks within each column) 10, 9.5, 15, 7.5, 3: 12/90 * 480.5 - 54, df 4.
      {"5 % only", {{8, 8, 9, 7, 5}, {3, 4, 6, 2, 1}, {4, 3, 5, 4, 2}}, "C1R1-C3R5",
       "p=0.0224\r\n有意水準５％有意差あり １％有意差なし\r\n\r\n",
       "p=0.0393\n有意水準５％有意差あり １％有意差なし\n\n"},
      // Column rank sums 4, 12, 8, 16 and row rank sums 4, 8, 12, 16: both 12, df 3.
      {"1 %", {{1, 2, 3, 4}, {5, 6, 7, 8}, {2, 3, 4, 5}, {6, 7, 8, 9}}, "C1R1-C4R4",
       "p=0.0074\r\n有意水準５％有意差あり １％有意差あり\r\n\r\n",
       "p=0.0074\r\n有意水準５％有意差あり １％有意差あり\r\n\r\n"},
      // Identical orders: column statistic n(k - 1) = 40, row statistic k(n - 1) = 45.
      {"below 0.0001", wide, "C1R1-C5R10",
       "p<0.0001\r\n有意水準５％有意差あり １％有意差あり\r\n\r\n",
       "p<0.0001\r\n有意水準５％有意差あり １％有意差あり\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto wb = Table(c.Columns);
    ScriptedHost host;
    EXPECT_EQ(FriedmanTest(*wb, host), Outcome::Reported);
    EXPECT_REPORT(wb->Results.View(), std::string("<<< Friedman検定 >>>\r\n選択されたセル範囲") + c.Range +
                                          "\r\n\r\n[列方向の因子]\r\n" + c.Column + "[行方向の因子]\r\n" + c.Row);
    EXPECT_TRUE(host.Messages.empty());
    // One wait cursor covers the computation of both factors.
    EXPECT_EQ(host.WaitCursorShown, 1);
    EXPECT_EQ(host.WaitCursorDepth, 0);
  }
}

TEST(Friedman, RefusalsInOrder) {
  constexpr const char* kNarrow = "データは少なくとも２列２行以上ないと計算できません。";
  constexpr const char* kMissing = "選択されたセル範囲に欠損値があり，計算できません。";
  constexpr const char* kWide = "選択範囲が広すぎます。５列３０行以内にしてください。";
  struct Case {
    const char* Name;
    int Cols, Rows;
    bool Hole;
    const char* Message;
  };
  // Six columns and 31 rows are each one past the limit of 5 by 30. The last case breaks two rules
  // at once and so fixes their order: missing values are reported before the size.
  const Case cases[] = {
      {"one column", 1, 4, false, kNarrow},
      {"one row", 3, 1, false, kNarrow},
      {"six columns", 6, 3, false, kWide},
      {"31 rows", 2, 31, false, kWide},
      {"a hole in a table too wide", 6, 3, true, kMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // All columns are equal copies of 1 to Rows. The refusals depend on the shape and on the hole,
    // not on these values.
    std::vector<std::vector<double>> cols(c.Cols, Range(1, c.Rows));
    auto wb = Table(cols);
    // Cleared after Table() has set the selection, so the empty cell at column 2, row 2 still lies
    // inside the selected range.
    if (c.Hole) wb->Columns[2].ClearCell(2);
    ScriptedHost host;
    EXPECT_EQ(FriedmanTest(*wb, host), Outcome::Refused);
    EXPECT_EQ(host.Texts(), std::vector<std::string>{c.Message});
    EXPECT_EQ(host.WaitCursorShown, 0);
  }
}

}  // namespace
}  // namespace dalvora
