// The F test for equal variances, the paired and the unpaired t test.
// Expected statistics come from the textbook formulas, worked by hand or
// computed here by the two-pass method; p values of the small df used have
// closed forms (noted at each case).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ReportMatch.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "model/CommandTable.h"
#include "model/Cp932.h"
#include "stats/Analyses.h"
#include "stats/AnalysisInput.h"
#include "stats/TwoSampleTests.h"

namespace dalvora {
namespace {

using test::ScriptedHost;
using test::Sheet;

// Report lines end in CRLF, but the 70-dash rule under the F table heading ends in a bare LF. The
// expected texts keep that mix, so making the line ends uniform here would break the F test
// comparisons.
const std::string kRule52 = std::string(52, '-') + "\r\n";
const std::string kRule72 = std::string(72, '-') + "\r\n";
const std::string kRule70Lf = std::string(70, '-') + "\n";

// The reports are held in CP932 while the literals in these tests are UTF-8. A report has to pass
// through this conversion before Contains can find Japanese text in it.
std::string Utf8(const ResultText& r) { return Cp932ToUtf8(r.View()); }

// A piece that spans several lines also pins their order and that nothing stands between them.
// Many tests use this to prove that a block is absent.
bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// Owns the workbook and the host, so both outlive the command and a test can inspect them
// afterwards. The unique_ptr makes a run movable but not copyable.
struct CommandRun {
  std::unique_ptr<Workbook> Wb;
  ScriptedHost Host;
  Outcome Result = Outcome::Unavailable;
};

// Runs command `id` on a sheet whose columns 1 and 2 are X and Y.
CommandRun RunOn(int id, const std::vector<test::ColumnTexts>& columns) {
  // The first text of each column is its label and the values follow from row 1, so {"A", "0",
  // "9", "12"} is a column named A with three values.
  CommandRun run;
  run.Wb = Sheet(columns);
  run.Result = RunAnalysis(id, *run.Wb, run.Host);
  return run;
}

// A refusal must leave no trace except its message: one message without a caption, no report text,
// an unmodified workbook and the sheet still in view.
void ExpectRefused(const CommandRun& run, const std::string& message) {
  EXPECT_EQ(run.Result, Outcome::Refused);
  EXPECT_EQ(run.Host.Texts(), std::vector<std::string>{message});
  // Stops before Messages[0] is read from an empty list. ASSERT leaves this helper only, so the
  // calling test still goes on to its next case.
  ASSERT_EQ(run.Host.Messages.size(), 1u);
  EXPECT_EQ(run.Host.Messages[0].Caption, "");
  EXPECT_EQ(run.Wb->Results.Length(), 0);
  EXPECT_FALSE(run.Wb->Modified);
  EXPECT_EQ(run.Wb->View, ViewMode::Sheet);
}

// ------------------------------------------------------------------ F test

std::string FTable(const std::string& line, const std::string& judgement) {
  // The value line brings its own tabs, doubled after each df, and the judgement brings its own
  // line ends. A blank line separates the two, unlike in the t tables.
  return "Ｘの自由度\tＹの自由度\tT-Value\t危険率\r\n" + kRule70Lf + line + "\r\n\r\n" + judgement;
}

// Pins the 5% edge with a p computed from data. The two-sided 2 * 1/40 = 0.05 gets no star, while
// the one-sided 1/40 = 0.025 gets one because it is below 5% but not below 1%.
TEST(EqualVarianceFTest, TwoSidedPExactlyFivePercentIsNotSignificant) {
  // Var(X) = (49 + 4 + 25) / 2 = 39, Var(Y) = 1, so F = 39; with df (2, 2)
  // the upper tail is 1 / (1 + F) = 0.025: two-sided 0.05, one-sided 0.025.
  CommandRun run = RunOn(cmd::FTest, {{"A", "0", "9", "12"}, {"B", "0", "1", "2"}});
  ASSERT_EQ(run.Result, Outcome::Reported);
  // Compares the whole report, so the title, the column names, the blank lines and the order of
  // the two tables are fixed here. The later F tests can then search for single tables.
  EXPECT_REPORT(run.Wb->Results.View(),
                "<<< 等分散のＦ検定 >>>\r\nX：第1列 A\tY：第2列 B\r\n\r\n"
                "[両側検定]\r\n\r\n" +
                    FTable("2\t\t2\t\t39.000000\tp=0.0500", "判定：有意水準５％有意差なし １％有意差なし\r\n\r\n") +
                    "[片側検定]\r\n\r\n" +
                    FTable("2\t\t2\t\t39.000000*\tp=0.0250", "判定：有意水準５％有意差あり １％有意差なし\r\n\r\n"));
  // A successful run is the counterpart of ExpectRefused: the workbook counts as modified, the
  // view switches to the result and the user sees no message.
  EXPECT_TRUE(run.Wb->Modified);
  EXPECT_EQ(run.Wb->View, ViewMode::Result);
  EXPECT_TRUE(run.Host.Messages.empty());
}

// The same edge for 1%. Two-sided p is 2/200 = 0.01 and gets one star, one-sided p is 1/200 =
// 0.005 and gets two.
TEST(EqualVarianceFTest, TwoSidedPExactlyOnePercentIsSignificantAtFiveOnly) {
  // Deviations 13, 2, -15: Var(X) = 398 / 2 = 199, F = 199, tail 1/200.
  CommandRun run = RunOn(cmd::FTest, {{"", "28", "17", "0"}, {"", "0", "1", "2"}});
  const std::string text = Utf8(run.Wb->Results);
  EXPECT_TRUE(Contains(text, "[両側検定]\r\n\r\n" + FTable("2\t\t2\t\t199.000000*\tp=0.0100",
                                                          "判定：有意水準５％有意差あり １％有意差なし\r\n\r\n")));
  EXPECT_TRUE(Contains(text, "[片側検定]\r\n\r\n" + FTable("2\t\t2\t\t199.000000**\tp=0.0050",
                                                          "判定：有意水準５％有意差あり １％有意差あり\r\n\r\n")));
}

// The two-sided p is twice the smaller tail, so at F = 1 it reaches its largest value, 2 * 0.5 =
// 1.
TEST(EqualVarianceFTest, RatioAtTheMedianGivesOneAndOneHalf) {
  // Equal variances with equal df: F = 1 and P = 0.5 exactly.
  CommandRun run = RunOn(cmd::FTest, {{"", "1", "2", "3"}, {"", "4", "5", "6"}});
  const std::string text = Utf8(run.Wb->Results);
  // The two searched tables differ only in p. Without a heading in the piece, the search does not
  // check which section a table stands in.
  EXPECT_TRUE(Contains(text, FTable("2\t\t2\t\t1.000000\tp=1.0000", "判定：有意水準５％有意差なし １％有意差なし\r\n\r\n")));
  EXPECT_TRUE(Contains(text, FTable("2\t\t2\t\t1.000000\tp=0.5000", "判定：有意水準５％有意差なし １％有意差なし\r\n\r\n")));
}

TEST(EqualVarianceFTest, NumbersOnBothSidesOfTheMedian) {
  struct Case {
    std::vector<test::ColumnTexts> Columns;
    double F, TwoSided, OneSided;
  };
  // df (2, 2): P = 1 / (1 + F).
  const Case cases[] = {
      {{{"", "0", "200", "400"}, {"", "0", "1", "2"}}, 40000, 2.0 / 40001, 1.0 / 40001},
      {{{"", "0", "1", "2"}, {"", "0", "9", "12"}}, 1.0 / 39, 0.05, 0.025},  // F below 1: 1 - P
  };
  for (const Case& c : cases) {
    auto wb = Sheet(c.Columns);
    // Calls the calculation without the command, so p can be checked to 1e-12 instead of the four
    // decimals a report shows.
    const FTestResult r = ComputeFTest(GatherColumn(*wb, wb->XCol), GatherColumn(*wb, wb->YCol));
    ASSERT_TRUE(r.Refusal.empty());
    // The tolerance is scaled by F because the cases lie far apart, 40000 against about 0.026. The
    // p values use an absolute tolerance.
    EXPECT_NEAR(r.F, c.F, 1e-12 * c.F);
    EXPECT_NEAR(r.TwoSided, c.TwoSided, 1e-12);
    EXPECT_NEAR(r.OneSided, c.OneSided, 1e-12);
  }
  // 2/40001 is about 0.00005, below the smallest p that is printed as a number, so the report says
  // p<0.0001. The one-sided p is smaller still and prints the same.
  CommandRun run = RunOn(cmd::FTest, cases[0].Columns);
  EXPECT_TRUE(Contains(Utf8(run.Wb->Results), "2\t\t2\t\t40000.000000**\tp<0.0001\r\n\r\n"));
}

TEST(EqualVarianceFTest, EveryPBranchOfTheTable) {
  struct Case {
    double P;
    std::string Line, Judgement;
  };
  // The values sit on and next to each edge: 0.0001 is still printed as a number, 0.01 loses the
  // second star and 0.05 loses the last one. The limits themselves belong to the weaker judgement.
  const Case cases[] = {
      {0.00005, "3\t\t4\t\t2.500000**\tp<0.0001", "判定：有意水準５％有意差あり １％有意差あり\r\n\r\n"},
      {0.0001, "3\t\t4\t\t2.500000**\tp=0.0001", "判定：有意水準５％有意差あり １％有意差あり\r\n\r\n"},
      {0.0099, "3\t\t4\t\t2.500000**\tp=0.0099", "判定：有意水準５％有意差あり １％有意差あり\r\n\r\n"},
      {0.01, "3\t\t4\t\t2.500000*\tp=0.0100", "判定：有意水準５％有意差あり １％有意差なし\r\n\r\n"},
      {0.0499, "3\t\t4\t\t2.500000*\tp=0.0499", "判定：有意水準５％有意差あり １％有意差なし\r\n\r\n"},
      {0.05, "3\t\t4\t\t2.500000\tp=0.0500", "判定：有意水準５％有意差なし １％有意差なし\r\n\r\n"},
      {0.8, "3\t\t4\t\t2.500000\tp=0.8000", "判定：有意水準５％有意差なし １％有意差なし\r\n\r\n"},
  };
  for (const Case& c : cases) {
    // The writer gets a result filled in by hand, so a p exactly on an edge needs no data that
    // produces it. F = 2.5 is therefore unrelated to the p beside it.
    FTestResult r;
    r.X.Col = 3;
    r.Y.Col = 4;
    r.DfX = 3;
    r.DfY = 4;
    r.F = 2.5;
    r.TwoSided = c.P;
    r.OneSided = c.P;
    ResultText out;
    WriteFTest(out, r);
    // The labels are empty here, yet the space after 第3列 and 第4列 is still printed. Both tables get
    // the same p and must show the same line and judgement.
    EXPECT_REPORT(out.View(), "<<< 等分散のＦ検定 >>>\r\nX：第3列 \tY：第4列 \r\n\r\n[両側検定]\r\n\r\n" +
                                  FTable(c.Line, c.Judgement) + "[片側検定]\r\n\r\n" + FTable(c.Line, c.Judgement))
        << "p = " << c.P;
  }
}

TEST(EqualVarianceFTest, Refusals) {
  // The F test needs three values in each column. Two are too few on either side, whichever column
  // is short.
  ExpectRefused(RunOn(cmd::FTest, {{"", "1", "2"}, {"", "1", "2", "3"}}), "データが少なすぎます。");
  ExpectRefused(RunOn(cmd::FTest, {{"", "1", "2", "3"}, {"", "1", "2"}}), "データが少なすぎます。");
  // A constant Y leaves no variance to divide by.
  const std::string constant = "Ｙのデータがすべて同じ値で分散が０のため、分散比を計算できません。";
  // Three times 0.1 tests a constant column whose mean need not come out as exactly 0.1 in
  // doubles. A tiny variance left by rounding must still count as zero.
  ExpectRefused(RunOn(cmd::FTest, {{"", "1", "2", "3"}, {"", "0.1", "0.1", "0.1"}}), constant);
  ExpectRefused(RunOn(cmd::FTest, {{"", "5", "5", "5"}, {"", "7", "7", "7"}}), constant);
  // A constant X is fine: F = 0, significant on both sides.
  CommandRun run = RunOn(cmd::FTest, {{"", "5", "5", "5"}, {"", "1", "2", "3"}});
  EXPECT_EQ(run.Result, Outcome::Reported);
  EXPECT_TRUE(Contains(Utf8(run.Wb->Results), "2\t\t2\t\t0.000000**\tp<0.0001\r\n\r\n"));
}

// ---------------------------------------------------------------- t tests

std::string Descriptive(const std::string& xLine, const std::string& yLine) {
  // Each row holds the column, the count, the mean, the SD and the standard error. The block ends
  // with a blank line, so the text after it starts directly.
  return kRule72 + "変数　\tデータの個数\t平均値　\t標準偏差\t標準誤差\r\n" + kRule72 + xLine + "\r\n" + yLine +
         "\r\n" + kRule72 + "\r\n";
}

std::string TTable(const std::string& line, const std::string& judgement) {
  // The judgement follows the closing rule without a blank line. The power block, if there is one,
  // comes after the judgement.
  return kRule52 + "t-value\t\t自由度\t\t危険率\r\n" + kRule52 + line + "\r\n" + kRule52 + judgement;
}

const std::string kBoth = "判定：有意水準５％有意差あり １％有意差あり\r\n\r\n";
const std::string kFiveOnly = "判定：有意水準５％有意差あり １％有意差なし\r\n\r\n";
const std::string kNeither = "判定：有意水準５％有意差なし １％有意差なし\r\n\r\n";
// Has two blanks between the halves where kNeither has one. The one-sided table of the paired test
// prints this form, and the unpaired test uses kNeither in both tables.
const std::string kNeitherTwoBlanks = "判定：有意水準５％有意差なし  １％有意差なし\r\n\r\n";
const std::string kReached = "有意水準５％の場合の検出力：power>0.8\r\n\r\n";

// n is the required size already rounded up to a whole number. The paired test gives it for X and
// Y each, the unpaired test as the total of both columns, which is what `total` selects.
std::string NotReached(const std::string& n, bool total) {
  return "有意水準５％の場合の検出力：power<0.8\r\n" + std::string("power>0.8とするために必要な標本数は") +
         (total ? "Ｘ、Ｙの合計で" : "Ｘ、Ｙそれぞれ") + n + "以上です。\r\n\r\n";
}

// All differences are 0, and so is their variance, but this is reported as t = 0 and not refused
// as a constant nonzero difference is. The required size would divide by the squared mean
// difference, so no power text may appear.
TEST(PairedTTest, IdenticalColumnsGiveTZeroAndNoPowerBlock) {
  // Mean 7/3; SD sqrt((16 + 1 + 25) / 9 / 2) = 1.527525; SE = SD / sqrt 3.
  CommandRun run = RunOn(cmd::PairedT, {{"前", "1", "2", "4"}, {"後", "1", "2", "4"}});
  ASSERT_EQ(run.Result, Outcome::Reported);
  const std::string row = "\t3\t\t2.333333\t1.527525\t0.881917";
  // The one-sided heading comes straight after the two-sided judgement, and the report ends after
  // the second one. This full comparison is what shows that the power block is missing.
  EXPECT_REPORT(run.Wb->Results.View(),
                "<<< 対応のあるｔ検定 >>>\r\nＸ：第1列 前\r\nＹ：第2列 後\r\n\r\n" +
                    Descriptive("第1列" + row, "第2列" + row) + "[両側検定]\r\n\r\n" +
                    TTable("0.000000\t2\t\tp=1.0000", kNeither) + "[片側検定]\r\n\r\n" +
                    TTable("0.000000\t2\t\tp=0.5000", kNeitherTwoBlanks));
}

// Pins equality in the power check: a required size of 4 with n = 4 counts as reached. Y is all
// zeros, so the differences are the X values and the SD in the first row is also s_d.
TEST(PairedTTest, PowerReachedWhenTheSampleEqualsTheRequiredSize) {
  // Differences 4, 19, 19, 14: mean 14, deviations -10, 5, 5, 0, s_d^2 = 150 / 3
  // = 50, t = 14 sqrt(4 / 50) = 3.959798, df 3. Two-sided size
  // 2 * 50 * 2.8^2 / 14^2 = 4 = n; one-sided 2 * 50 * 2.485^2 / 196 = 3.15.
  // df 3: P(T > t) = 1/2 - (atan(x) + x / (1 + x^2)) / pi with x = t / sqrt 3.
  CommandRun run = RunOn(cmd::PairedT, {{"X", "4", "19", "19", "14"}, {"Y", "0", "0", "0", "0"}});
  ASSERT_EQ(run.Result, Outcome::Reported);
  EXPECT_REPORT(run.Wb->Results.View(),
                "<<< 対応のあるｔ検定 >>>\r\nＸ：第1列 X\r\nＹ：第2列 Y\r\n\r\n" +
                    Descriptive("第1列\t4\t\t14.000000\t7.071068\t3.535534", "第2列\t4\t\t0.000000\t0.000000\t0.000000") +
                    "[両側検定]\r\n\r\n" + TTable("3.959798\t3\t\tp=0.0288", kFiveOnly) + kReached +
                    "[片側検定]\r\n\r\n" + TTable("3.959798\t3\t\tp=0.0144", kFiveOnly) + kReached);
  // The printed p has four decimals, so the calculation is run again on the same data to compare p
  // and the required sizes more closely.
  auto wb = Sheet({{"X", "4", "19", "19", "14"}, {"Y", "0", "0", "0", "0"}});
  const TTestResult r = ComputePairedT(GatherPairs(*wb));
  const double x = r.T / std::sqrt(3.0);
  EXPECT_NEAR(r.OneSided, 0.5 - (std::atan(x) + x / (1 + x * x)) / 3.14159265358979, 1e-6);
  EXPECT_DOUBLE_EQ(r.TwoSidedPower.Required, 4.0);
  EXPECT_NEAR(r.OneSidedPower.Required, 3.150625, 1e-9);
}

TEST(PairedTTest, NegativeDifferenceKeepsItsSignAndPowerNotReached) {
  // Differences -1, 0, -1, 1, -2: mean -0.6, s_d^2 = 5.2 / 4 = 1.3,
  // t = -0.6 sqrt(5 / 1.3) = -1.176697, df 4. Sizes 2 * 1.3 * 2.8^2 / 0.36 =
  // 56.62 and 2 * 1.3 * 2.485^2 / 0.36 = 44.60.
  CommandRun run = RunOn(cmd::PairedT, {{"", "1", "2", "3", "4", "5"}, {"", "2", "2", "4", "3", "7"}});
  const std::string text = Utf8(run.Wb->Results);
  EXPECT_TRUE(Contains(text, "[両側検定]\r\n\r\n" + TTable("-1.176697\t4\t\tp=0.3046", kNeither) +
                                 NotReached("57", false) + "[片側検定]\r\n\r\n" +
                                 TTable("-1.176697\t4\t\tp=0.1523", kNeitherTwoBlanks) + NotReached("45", false)))
      << test::Visible(text);
  // df 4: P(|T| < t) = sin(th) (1 + cos^2(th) / 2), th = atan(t / 2).
  auto wb = Sheet({{"", "1", "2", "3", "4", "5"}, {"", "2", "2", "4", "3", "7"}});
  const TTestResult r = ComputePairedT(GatherPairs(*wb));
  // The closed form covers the probability between -t and t, so it takes the absolute value of the
  // negative statistic.
  const double th = std::atan(std::fabs(r.T) / 2);
  EXPECT_NEAR(r.TwoSided, 1 - std::sin(th) * (1 + std::cos(th) * std::cos(th) / 2), 1e-6);
}

TEST(PairedTTest, EveryPBranchOfBothTables) {
  struct Case {
    double P;
    std::string Shown, TwoSided, OneSided;
  };
  // The judgement uses the unrounded p. Both 0.00999 and 0.01 are shown as 0.0100, but the first
  // is significant at 1% and the second is not.
  const Case cases[] = {
      {0.00002, "p<0.0001", kBoth, kBoth},         {0.0001, "p=0.0001", kBoth, kBoth},
      {0.00999, "p=0.0100", kBoth, kBoth},         {0.01, "p=0.0100", kFiveOnly, kFiveOnly},
      {0.04, "p=0.0400", kFiveOnly, kFiveOnly},    {0.05, "p=0.0500", kNeither, kNeitherTwoBlanks},
      {0.3, "p=0.3000", kNeither, kNeitherTwoBlanks},
  };
  for (const Case& c : cases) {
    // The power results keep their defaults and must print nothing, since the expected text has
    // the one-sided heading right after the two-sided judgement.
    TTestResult r;
    r.X.Col = 1;
    r.Y.Col = 2;
    r.T = -2;
    r.Df = 9;
    r.TwoSided = r.OneSided = c.P;
    // Both writers get the same result and print -2 with its sign. Their tables differ only in the
    // one-sided judgement at p of 0.05 and above, where the paired writer uses two blanks.
    for (bool paired : {true, false}) {
      ResultText out;
      paired ? WritePairedT(out, r) : WriteUnpairedT(out, r);
      const std::string text = Utf8(out);
      const std::string line = "-2.000000\t9\t\t" + c.Shown;
      EXPECT_TRUE(Contains(text, "[両側検定]\r\n\r\n" + TTable(line, c.TwoSided) + "[片側検定]\r\n\r\n" +
                                     TTable(line, paired ? c.OneSided : c.TwoSided)))
          << "p = " << c.P << (paired ? " paired\n" : " unpaired\n") << test::Visible(text);
    }
  }
}

TEST(PairedTTest, Refusals) {
  const std::string unpaired = "Ｘ，Ｙが対応したデータになっていません。";
  // Columns of different length, a gap in one column and a single pair all get the same message. A
  // single pair is refused here because it leaves no degree of freedom for the variance of the
  // differences.
  ExpectRefused(RunOn(cmd::PairedT, {{"", "1", "2", "3"}, {"", "1", "2"}}), unpaired);
  ExpectRefused(RunOn(cmd::PairedT, {{"", "1", "", "3"}, {"", "1", "2", "3"}}), unpaired);
  ExpectRefused(RunOn(cmd::PairedT, {{"", "1"}, {"", "2"}}), unpaired);
  // A constant nonzero difference has no finite t, whether the sums cancel
  // exactly (whole numbers) or only up to rounding (decimals).
  const std::string constant = "ＸとＹの差がすべて同じ値で差の分散が０のため、ｔ値を計算できません。";
  ExpectRefused(RunOn(cmd::PairedT, {{"", "2", "3", "5"}, {"", "1", "2", "4"}}), constant);
  ExpectRefused(RunOn(cmd::PairedT, {{"", "1.1", "2.2", "3.3"}, {"", "0.1", "1.2", "2.3"}}), constant);
}

// Column a is column b plus 14 in each row, which makes the variances equal and leaves the mean
// difference as the numerator of t.
TEST(UnpairedTTest, StudentWithPowerReachedAtExactlyTheRequiredTotal) {
  // Both SDs sqrt(50), F = 1: equal variances. s_p = sqrt(300 / 6), so
  // t = 14 / sqrt(50) / sqrt(8 / 16) = 2.8, df 6. Total size 50 * (2 + 2) *
  // 2.8^2 / 14^2 = 8 = nX + nY; one-sided 6.30. df 6: P(|T| < t) =
  // sin(th) (1 + cos^2/2 + 3 cos^4 / 8), th = atan(t / sqrt 6).
  CommandRun run = RunOn(cmd::UnpairedT, {{"a", "14", "29", "29", "24"}, {"b", "0", "15", "15", "10"}});
  ASSERT_EQ(run.Result, Outcome::Reported);
  const std::string sd = "\t7.071068\t3.535534";
  // The sentence naming the chosen test stands between the descriptive table and the t tables, so
  // the choice by the F test is visible in the report.
  EXPECT_REPORT(run.Wb->Results.View(),
                "<<< 対応のないｔ検定 >>>\r\nＸ：第1列 a\r\nＹ：第2列 b\r\n\r\n" +
                    Descriptive("第1列\t4\t\t24.000000" + sd, "第2列\t4\t\t10.000000" + sd) +
                    "Ｆ検定により有意水準５％で母分散が等しいとみなせるので、Student's t-testにより検定します。\r\n\r\n"
                    "[両側検定]\r\n\r\n" +
                    TTable("2.800000\t6\t\tp=0.0312", kFiveOnly) + kReached + "[片側検定]\r\n\r\n" +
                    TTable("2.800000\t6\t\tp=0.0156", kFiveOnly) + kReached);
  auto wb = Sheet({{"a", "14", "29", "29", "24"}, {"b", "0", "15", "15", "10"}});
  const TTestResult r = ComputeUnpairedT(GatherColumn(*wb, wb->XCol), GatherColumn(*wb, wb->YCol));
  const double th = std::atan(2.8 / std::sqrt(6.0)), c2 = std::cos(th) * std::cos(th);
  EXPECT_NEAR(r.TwoSided, 1 - std::sin(th) * (1 + c2 / 2 + 3 * c2 * c2 / 8), 1e-12);
  EXPECT_DOUBLE_EQ(r.TwoSidedPower.Required, 8.0);
  EXPECT_TRUE(r.TwoSidedPower.Reached);
}

// X has the smaller mean, 2.5 against 23.5, yet t is expected as +6.314676. The unpaired
// calculation takes the absolute difference, unlike the paired one.
TEST(UnpairedTTest, WelchRoundsItsDegreesOfFreedom) {
  // Var(X) = 5/3, Var(Y) = 85.142857: F = 0.0196, below 1 / F(7, 3; 0.025),
  // so Welch: t = 21 / sqrt(5/12 + 85.142857/8) = 6.314676 and df
  // = (a + b)^2 / (a^2 / 3 + b^2 / 7) = 7.53, printed as 8.
  const std::vector<test::ColumnTexts> columns = {{"", "3", "4", "2", "1"},
                                                  {"", "32", "22", "21", "25", "28", "34", "4", "22"}};
  auto wb = Sheet(columns);
  const TTestResult r = ComputeUnpairedT(GatherColumn(*wb, wb->XCol), GatherColumn(*wb, wb->YCol));
  // The formulas below hold for Welch's test only, so the test stops here if Student's was chosen.
  ASSERT_TRUE(r.Welch);
  const double a = (5.0 / 3) / 4, b = (596.0 / 7) / 8;
  EXPECT_NEAR(r.T, 21 / std::sqrt(a + b), 1e-9);
  // The result keeps both forms of the df: the fractional value near 7.53 and the whole number 8
  // that the report prints.
  EXPECT_NEAR(r.RawDf, (a + b) * (a + b) / (a * a / 3 + b * b / 7), 1e-9);
  EXPECT_EQ(r.Df, 8);
  CommandRun run = RunOn(cmd::UnpairedT, columns);
  const std::string text = Utf8(run.Wb->Results);
  EXPECT_TRUE(Contains(text, "Ｆ検定により有意水準５％で母分散が等しいとみなせないので、Welch's t-testにより検定します。\r\n\r\n"
                             "[両側検定]\r\n\r\n" +
                                 TTable("6.314676\t8\t\tp=0.0002", kBoth) + kReached + "[片側検定]\r\n\r\n" +
                                 TTable("6.314676\t8\t\tp=0.0001", kBoth) + kReached))
      << test::Visible(text);
}

// Two values in each column are the smallest input the unpaired test takes. The difference 2 - 4
// is negative, but t is printed without a sign.
TEST(UnpairedTTest, TwoValuesEachAndANegativeDifference) {
  // F = 2 / 8, within the bounds of F(1, 1): Student. s_p^2 = (2 + 8) / 2 = 5,
  // t = |2 - 4| / sqrt 5 / sqrt(4 / 4) = 0.894427, df 2. The required total
  // 5 * (4/2 + 4/2) * 2.8^2 / 2^2 = 39.2 is printed as 40, the size that
  // suffices (39 would fall short); one-sided 30.88 as 31.
  CommandRun run = RunOn(cmd::UnpairedT, {{"", "1", "3"}, {"", "2", "6"}});
  ASSERT_EQ(run.Result, Outcome::Reported);
  const std::string text = Utf8(run.Wb->Results);
  // The required size is compared with nX + nY = 4 and is worded as a total, hence `true` for
  // NotReached.
  EXPECT_TRUE(Contains(text, TTable("0.894427\t2\t\tp=0.4655", kNeither) + NotReached("40", true) +
                                 "[片側検定]\r\n\r\n" + TTable("0.894427\t2\t\tp=0.2327", kNeither) +
                                 NotReached("31", true)))
      << test::Visible(text);
  // df 2: P(T > t) = 1/2 - t / (2 sqrt(2 + t^2)).
  auto wb = Sheet({{"", "1", "3"}, {"", "2", "6"}});
  const TTestResult r = ComputeUnpairedT(GatherColumn(*wb, wb->XCol), GatherColumn(*wb, wb->YCol));
  EXPECT_NEAR(r.OneSided, 0.5 - r.T / (2 * std::sqrt(2 + r.T * r.T)), 1e-6);
}

TEST(UnpairedTTest, Refusals) {
  const std::string few = "データの個数が足りません。";
  // One value on either side is too few, and so is a column that holds nothing but its label.
  ExpectRefused(RunOn(cmd::UnpairedT, {{"", "1"}, {"", "1", "2"}}), few);
  ExpectRefused(RunOn(cmd::UnpairedT, {{"", "1", "2"}, {""}}), few);
  const std::string constant = "Ｘ，Ｙともデータがすべて同じ値で分散が０のため、ｔ値を計算できません。";
  ExpectRefused(RunOn(cmd::UnpairedT, {{"", "3", "3", "3"}, {"", "5", "5"}}), constant);
  // The decimals repeat the constant case with values that have no exact double. Rounding in the
  // two means must not be taken for variance.
  ExpectRefused(RunOn(cmd::UnpairedT, {{"", "0.1", "0.1", "0.1"}, {"", "0.3", "0.3", "0.3"}}), constant);
  // One constant column is no obstacle: Welch with the other's variance.
  auto wb = Sheet({{"", "3", "3", "3"}, {"", "1", "5", "9"}});
  const TTestResult r = ComputeUnpairedT(GatherColumn(*wb, wb->XCol), GatherColumn(*wb, wb->YCol));
  EXPECT_TRUE(r.Refusal.empty());
  EXPECT_TRUE(r.Welch);
  EXPECT_EQ(r.Df, 2);
}

// The old report is offered for saving first, and after "don't save" it is cleared. The single
// pair is refused only then, so the host sees two messages and the results end up empty although
// nothing was computed.
TEST(TwoSampleTests, OfferToSaveComesBeforeTheChecks) {
  auto wb = Sheet({{"", "1"}, {"", "2"}});
  wb->Results.Append("old\r\n");
  ScriptedHost host;
  host.Answers = {Answer::DontSave};
  EXPECT_EQ(PairedTTest(*wb, host), Outcome::Refused);
  ASSERT_EQ(host.Messages.size(), 2u);
  EXPECT_EQ(host.Messages[0].Text, "これまでの結果をテキストファイルとして保存しますか。");
  EXPECT_EQ(wb->Results.Length(), 0);
}

TEST(PowerFor, ReachedIncludesEqualityAndThePrintedSizeSuffices) {
  struct Case {
    double Required;
    int Have;
    bool Reached;
    double Printed;
  };
  // The size is rounded up, 4.3 to 5 and 0.2 to 1, except for a tiny excess over a whole number:
  // 4.0000000000001 stays 4 and is reached with 4 values. Plain rounding up would ask for a fifth.
  const Case cases[] = {
      {4.0, 4, true, 4},          {4.0000000000001, 4, true, 4},  // rounding noise of a whole size
      {4.3, 4, false, 5},         {4.3, 5, true, 5},
      {0.2, 2, true, 1},
  };
  for (const Case& c : cases) {
    const PowerResult p = PowerFor(c.Required, c.Have);
    EXPECT_TRUE(p.Shown);
    EXPECT_EQ(p.Reached, c.Reached) << c.Required;
    EXPECT_EQ(p.RequiredWhole, c.Printed) << c.Required;
  }
  // An infinite size is what dividing by a zero mean difference gives. It must switch the power
  // text off instead of being printed.
  EXPECT_FALSE(PowerFor(INFINITY, 3).Shown);
}

}  // namespace
}  // namespace dalvora

namespace dalvora {
namespace {

// Means that are equal in decimals may differ by a rounding step in doubles
// (0.1 + 0.2 + 0.3 is not 0.3 + 0.2 + 0.1 there): the means count as equal,
// t prints as a plain zero and no required sample size of 10^33 appears.
TEST(TwoSampleTests, MeansEqualButForRoundingShowNoPower) {
  // Both columns hold the same numbers in another order. The paired differences, such as -0.2, 0
  // and 0.2, still vary, so neither test may refuse the data.
  const std::vector<test::ColumnTexts> sheets[] = {
      {{"x", "0.1", "0.2", "0.3"}, {"y", "0.3", "0.2", "0.1"}},
      {{"x", "0.1", "0.2", "0.3", "0.7", "0.6"}, {"y", "0.3", "0.2", "0.1", "0.6", "0.7"}},
  };
  for (const auto& sheet : sheets)
    for (int id : {cmd::PairedT, cmd::UnpairedT}) {
      CommandRun run = RunOn(id, sheet);
      ASSERT_EQ(run.Result, Outcome::Reported) << id;
      const std::string report = Utf8(run.Wb->Results);
      // The first text of a column is its label and does not count as a value.
      const int n = static_cast<int>(sheet[0].size()) - 1;
      EXPECT_FALSE(Contains(report, "検出力")) << id << "\n" << report;
      // A mean difference of a rounding step below zero would print as minus zero. The search for
      // 0.000000 below would also match that text, so the sign needs its own check.
      EXPECT_FALSE(Contains(report, "-0.000000")) << id << "\n" << report;
      // The df tell the two commands apart: with three rows the paired test has 2 and the unpaired
      // test 4, with five rows 4 and 8.
      EXPECT_TRUE(Contains(report, "0.000000\t" + std::to_string(id == cmd::PairedT ? n - 1 : 2 * n - 2) + "\t\tp=1.0000\r\n"))
          << id << "\n" << report;
    }
}

}  // namespace
}  // namespace dalvora
