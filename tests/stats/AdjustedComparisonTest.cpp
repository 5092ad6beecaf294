// Holm, Dunnett and Welch with Games-Howell: the numbers against hand
// computations and independent integrals, the sections byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NaiveIntegrals.h"
#include "ReportMatch.h"
#include "stats/AdjustedComparison.h"
#include "stats/ManyToOneT.h"

namespace dalvora {
namespace {

// Follows the title when Welch's test or the pairs are reported; the notices about a zero variance
// and about repeated measures go without it.
constexpr const char* kLegend = "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n\r\n";

// With 2 df the two-sided t tail is 1 - |t| / sqrt(2 + t^2).
double TwoDfTail(double t) { return 1 - std::fabs(t) / std::sqrt(2 + t * t); }

// The pairs come out in column order although the adjustment walks them by ascending p, and their
// labels use the given column numbers, so the third group prints as column 4.
TEST(Holm, StepDownByHand) {
  // Means 10, 13, 20 of sizes 2, 4, 2 in columns 1, 2, 4; VE 4 with 2 df.
  // 1-2: se sqrt(0.75 * 4) = sqrt 3, t = -sqrt 3,      p = 1 - sqrt(3/5)   = 0.2254033
  // 1-4: se 2,                      t = -5,           p = 1 - 5/sqrt 27   = 0.0377496
  // 2-4: se sqrt 3,                 t = -7/sqrt 3,    p = 1 - 7/sqrt 55   = 0.0561202
  // Ascending: 1-4 times 3 = 0.1132487; 2-4 times 2 = 0.1122404, held up to
  // 0.1132487 by the step before it; 1-2 times 1 = 0.2254033.
  const HolmSection s = CompareHolm(HolmPairsOneWay({{1, 10, 2}, {2, 13, 4}, {4, 20, 2}}, 2, 4.0));
  const double t[3] = {-std::sqrt(3.0), -5, -7 / std::sqrt(3.0)};
  const double raw[3] = {1 - std::sqrt(0.6), 1 - 5 / std::sqrt(27.0), 1 - 7 / std::sqrt(55.0)};
  const double adjusted[3] = {raw[0], 3 * raw[1], 3 * raw[1]};
  // This has to stop the test on failure, because the loop below indexes three pairs.
  ASSERT_EQ(s.Pairs.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(s.Pairs[i].Statistic, t[i], 1e-12) << i;
    EXPECT_NEAR(s.Pairs[i].RawP, raw[i], 1e-12) << i;
    // raw holds the reduced fractions and TwoDfTail starts from the statistic, so a slip in either
    // hand computation shows up.
    EXPECT_NEAR(s.Pairs[i].RawP, TwoDfTail(t[i]), 1e-12) << i;
    EXPECT_NEAR(s.Pairs[i].P, adjusted[i], 1e-12) << i;
  }
  ResultText out;
  WriteHolm(out, s);
  EXPECT_REPORT(out.View(), std::string("[Holmの方法]\r\n") + kLegend +
                                "第1列 v.s. 第2列:-\tt=-1.732\tp=0.2254\r\n"
                                "第1列 v.s. 第4列:-\tt=-5.000\tp=0.1132\r\n"
                                "第2列 v.s. 第4列:-\tt=-4.041\tp=0.1132\r\n"
                                "\r\n");
}

// The factor of a p counts only the pairs of its own factor: in one family of four, B1-B2 would be
// multiplied by 4 instead of 3.
TEST(Holm, EachFactorIsAFamilyAndEveryPIsCappedAtOne) {
  // Levels of A: one pair with no difference (p 1). Levels of B, each of 4
  // values, VE 2, 10 df: se 1, t = -4, -0.5, 3.5, adjusted within the three B pairs.
  const HolmSection s = CompareHolm(HolmPairsLevels({{1, 10, 6}, {2, 10, 6}}, {{1, 5, 4}, {2, 9, 4}, {3, 5.5, 4}}, 10, 2.0));
  ASSERT_EQ(s.Pairs.size(), 4u);
  EXPECT_EQ(s.Pairs[0].P, 1);
  const double b12 = s.Pairs[1].RawP, b13 = s.Pairs[2].RawP, b23 = s.Pairs[3].RawP;
  EXPECT_NEAR(s.Pairs[1].P, 3 * b12, 1e-15);
  EXPECT_NEAR(s.Pairs[3].P, 2 * b23, 1e-15);
  // b13 is the largest raw p of B and is multiplied by 1. The max is the step-down rule that no p
  // may fall below the one before it; here b13 = 0.6279 wins over 2 * b23 = 0.0115.
  EXPECT_NEAR(s.Pairs[2].P, std::max(b13, 2 * b23), 1e-15);
  ResultText out;
  WriteHolm(out, s);
  EXPECT_REPORT(out.View(), std::string("[Holmの方法]\r\n") + kLegend +
                                "A1 v.s. A2:-\tt=0.000\tp=1.0000\r\n"
                                "B1 v.s. B2:**\tt=-4.000\tp=0.0076\r\n"
                                "B1 v.s. B3:-\tt=-0.500\tp=0.6279\r\n"
                                "B2 v.s. B3:*\tt=3.500\tp=0.0115\r\n"
                                "\r\n");
}

TEST(Holm, DesignWithoutRepetitionTitlesEachFactor) {
  // Row means 1, 4, 2 over 3 columns, VE 0.5, 4 df: se sqrt(2 * 0.5 / 3).
  const HolmSection rows =
      CompareHolm(HolmPairsNoRep(SectionForm::RowFactor, {{2, 1, 3}, {3, 4, 3}, {4, 2, 3}}, 3, 4, 0.5),
                  SectionForm::RowFactor);
  EXPECT_NEAR(rows.Pairs[0].Statistic, -3 / std::sqrt(1.0 / 3), 1e-12);
  // The two column means are equal, so t is 0 and p is 1 whatever the error variance is.
  const HolmSection cols = CompareHolm(HolmPairsNoRep(SectionForm::ColumnFactor, {{1, 3, 2}, {2, 3, 2}}, 2, 4, 0.5),
                                       SectionForm::ColumnFactor);
  ResultText out;
  WriteHolm(out, rows);
  WriteHolm(out, cols);
  // Both sections go into one text, which shows that each brings its own title, legend and closing
  // blank line. Pair names here end in a full-width colon, unlike the ASCII one in the one-way and
  // factor-level sections.
  EXPECT_REPORT(out.View(), std::string("[Holmの方法：行方向の因子]\r\n") + kLegend +
                                "第2行 v.s. 第3行：*\tt=-5.196\tp=0.0196\r\n"
                                "第2行 v.s. 第4行：-\tt=-1.732\tp=0.1583\r\n"
                                "第3行 v.s. 第4行：-\tt=3.464\tp=0.0514\r\n"
                                "\r\n"
                                "[Holmの方法：列方向の因子]\r\n" +
                                kLegend +
                                "第1列 v.s. 第2列：-\tt=0.000\tp=1.0000\r\n"
                                "\r\n");
}

TEST(Dunnett, RepeatedDesignAgainstTheTablesWithTheControlInTheSecondColumn) {
  // Five columns of 6 subjects, within-subjects VE 3 with (5 - 1)(6 - 1) = 20
  // df: every se is sqrt(3 * 2 / 6) = 1 and every lambda sqrt(1/2). Dunnett's
  // table gives 2.65 (5 %) and 3.40 (1 %) for 4 treatments at 20 df, so the
  // treatments at t = 2.65 and 3.40 sit at p 0.05 and 0.01 within the
  // table's rounding.
  const std::vector<MeanOf> groups = {{1, 12.65, 6}, {2, 10, 6}, {3, 13.4, 6}, {5, 10.5, 6}, {6, 7, 6}};
  // The second argument is the control's position counted from 0, while Control holds its column
  // number: position 1 is column 2. The control gets no pair with itself, so Pairs[2] is column 5,
  // with t = (10.5 - 10) / 1 = 0.5.
  const DunnettSection s = CompareDunnett(groups, 1, 20, 3.0);
  EXPECT_EQ(s.Control, 2);
  ASSERT_EQ(s.Pairs.size(), 4u);
  const double t[4] = {2.65, 3.4, 0.5, -3};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(s.Pairs[i].Statistic, t[i], 1e-12);
    EXPECT_EQ(s.Pairs[i].First, 2);
  }
  // Since the table's points have two decimals, p can land on either side of a level: 2.65 gives
  // 0.0501 and the mark "-", 3.40 gives 0.0099 and "**".
  EXPECT_NEAR(s.Pairs[0].P, 0.05, 0.0015);
  EXPECT_NEAR(s.Pairs[1].P, 0.01, 0.0006);
  const std::vector<double> half(4, std::sqrt(0.5));
  // Column 6 has t = -3, and the two-sided p takes its absolute value as the limit for all four
  // treatments together.
  EXPECT_NEAR(s.Pairs[3].P, 1 - ManyToOneInside(3, half, 20), 1e-15);
  ResultText out;
  WriteDunnett(out, s);
  EXPECT_REPORT(out.View(), std::string("[Dunnettの方法：対照 第2列]\r\n") + kLegend +
                                "第2列 v.s. 第1列:-\tt=2.650\tp=0.0501\r\n"
                                "第2列 v.s. 第3列:**\tt=3.400\tp=0.0099\r\n"
                                "第2列 v.s. 第5列:-\tt=0.500\tp=0.9631\r\n"
                                "第2列 v.s. 第6列:*\tt=-3.000\tp=0.0239\r\n"
                                "\r\n");
}

TEST(Dunnett, UnequalSizesCorrelateByTheControlsShare) {
  // Control in column 3 with 5 values; treatments of 3 and 2 values; VE 2, 7 df.
  const DunnettSection s = CompareDunnett({{1, 4, 3}, {3, 1, 5}, {4, 6, 2}}, 1, 7, 2.0);
  ASSERT_EQ(s.Pairs.size(), 2u);
  // Each statistic is treatment minus control, 4 - 1 = 3 and 6 - 1 = 5, over the standard error
  // from VE 2 and the two sizes.
  const double t1 = 3 / std::sqrt(2 * (1.0 / 3 + 1.0 / 5)), t2 = 5 / std::sqrt(2 * (1.0 / 2 + 1.0 / 5));
  EXPECT_NEAR(s.Pairs[0].Statistic, t1, 1e-12);
  EXPECT_NEAR(s.Pairs[1].Statistic, t2, 1e-12);
  // Each lambda is sqrt(n / (n + n0)) with n0 = 5 for the control: 3 / 8 and 2 / 7. Two
  // comparisons correlate by the product of their lambdas, because they share the control's mean.
  const std::vector<double> lambdas = {std::sqrt(3.0 / 8), std::sqrt(2.0 / 7)};
  // Both p values use the whole set of lambdas; only the limit differs.
  EXPECT_NEAR(s.Pairs[0].P, 1 - ManyToOneInside(t1, lambdas, 7), 1e-15);
  EXPECT_NEAR(s.Pairs[1].P, 1 - ManyToOneInside(t2, lambdas, 7), 1e-15);
  // One treatment: the two-sided t itself (2 df by hand).
  const DunnettSection one = CompareDunnett({{1, 3, 2}, {2, 5, 2}}, 0, 2, 1.0);
  // The standard error is sqrt(1/2 + 1/2) = 1, so t = 5 - 3 = 2 and p = 1 - 2 / sqrt 6 = 0.1835.
  // The tolerance is wider here because a closed form is compared with a numerical result.
  EXPECT_NEAR(one.Pairs[0].P, TwoDfTail(2), 1e-8);
  EXPECT_EQ(one.Pairs[0].Second, 2);
}

// Columns 1, 2, 3 hold {1, 2, 3}, {4, 6, 8, 10}, {10, 12}: sizes 3, 4, 2,
// means 2, 7, 11, variances 1, 20/3, 2.
std::vector<GroupSummary> WorkedGroups() {
  return {Summarize({1, "", {1, 2, 3}}), Summarize({2, "", {4, 6, 8, 10}}), Summarize({3, "", {10, 12}})};
}

TEST(Welch, WorkedExample) {
  // w = 3, 0.6, 1, W = 4.6, weighted mean 106/23. Between: (3 * 3600 + 0.6 *
  // 3025 + 21609) / 529 = 34224/529, over k - 1 = 2. Lack: (8/23)^2 / 2 +
  // (20/23)^2 / 3 + (18/23)^2 = (1468/3) / 529. F = (17112/529) / (1 + 2/8 *
  // lack) = 26.27226, df2 = 8 / (3 lack) = 2.882834, p = (1 + 2F/df2)^(-df2/2).
  const double lack = 1468.0 / 3 / 529;
  // With k = 3 groups, 0.25 is 2(k - 2) / (k^2 - 1), the 8 is k^2 - 1, and 17112 is 34224 halved
  // by k - 1.
  const double f = 17112.0 / 529 / (1 + 0.25 * lack), df2 = 8 / (3 * lack);
  const WelchResult w = WelchOneWay(WorkedGroups());
  EXPECT_NEAR(w.F, f, 1e-12);
  EXPECT_NEAR(w.F, 26.27226, 1e-5);
  EXPECT_EQ(w.Df1, 2);
  EXPECT_NEAR(w.Df2, df2, 1e-12);
  EXPECT_NEAR(w.Df2, 2.882834, 1e-6);
  // An F tail with 2 numerator df has this closed form for any df2, so the fractional 2.88 needs
  // no integration.
  EXPECT_NEAR(w.P, std::pow(1 + 2 * f / df2, -df2 / 2), 1e-13);
}

TEST(GamesHowell, PairsAgainstTheStudentizedRangeIntegratedAtTheirOwnDf) {
  // 1-2: ses 1/3 + 5/3 = 2, t = -5/sqrt 2, nu = 4 / (1/18 + 25/27) = 4.0755
  // 1-3: 1/3 + 1, t = -9/sqrt(4/3), nu = (16/9) / (1/18 + 1) = 1.6842 (between 1 and 2)
  // 2-3: 5/3 + 1, t = -4/sqrt(8/3), nu = (64/9) / (25/27 + 1) = 3.6923
  const GamesHowellSection s = CompareGamesHowell(WorkedGroups());
  // Pairs are compared only after a significant Welch test; here its p is 0.0141.
  ASSERT_EQ(s.Outcome, GamesHowellOutcome::Compared);
  ASSERT_EQ(s.Pairs.size(), 3u);
  const double t[3] = {-5 / std::sqrt(2.0), -9 / std::sqrt(4.0 / 3), -4 / std::sqrt(8.0 / 3)};
  // Each nu is the squared sum of the two variances of the means, over the sum of each one squared
  // and divided by its n - 1: (1/3)^2 / 2 = 1/18, (5/3)^2 / 3 = 25/27 and 1^2 / 1 = 1.
  const double nu[3] = {4 / (1.0 / 18 + 25.0 / 27), (16.0 / 9) / (1.0 / 18 + 1), (64.0 / 9) / (25.0 / 27 + 1)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(s.Pairs[i].Statistic, t[i], 1e-12) << i;
    EXPECT_NEAR(s.Pairs[i].Df, nu[i], 1e-12) << i;
    // The studentized range is sqrt 2 times |t|, so pair 1-2 is looked up at 5. The 3 is the
    // number of all groups, not of those in the pair.
    EXPECT_NEAR(s.Pairs[i].P, test::NaiveRangeTail(std::sqrt(2.0) * std::fabs(t[i]), 3, nu[i]), 1e-7) << i;
  }
  ResultText out;
  WriteGamesHowell(out, s);
  EXPECT_REPORT(out.View(), std::string("[Games-Howellの方法]\r\n") + kLegend +
                                "Welchの検定：F=26.272\t自由度=2, 2.88\tp=0.0141\r\n"
                                "\r\n"
                                "第1列 v.s. 第2列:*\tt=-3.536\tp=0.0499\r\n"
                                "第1列 v.s. 第3列:*\tt=-7.794\tp=0.0443\r\n"
                                "第2列 v.s. 第3列:-\tt=-2.449\tp=0.1514\r\n"
                                "\r\n");
}

TEST(GamesHowell, SectionsThatHoldANotice) {
  // A null Expected marks the case whose text is built from its own Welch numbers below. In the
  // case of equal values, the sum of three 1e8 + 0.1 may round, so the mean can miss the value
  // slightly and leave a tiny variance; the section must still report it as zero.
  const struct {
    const char* Name;
    GamesHowellSection Section;
    const char* Expected;
  } cases[] = {
      {"Welch not significant",
       CompareGamesHowell({Summarize({1, "", {1, 2, 3}}), Summarize({2, "", {1.5, 2.5, 3.5, 1}}),
                           Summarize({4, "", {2, 3}})}),
       nullptr},
      {"a group of one value", CompareGamesHowell({Summarize({1, "", {1, 2, 3}}), Summarize({2, "", {5}})}),
       "[Games-Howellの方法]\r\n分散が０の群があるため、Games-Howellの方法は計算できません。\r\n\r\n"},
      {"a group of equal values",
       CompareGamesHowell({Summarize({1, "", {1e8 + 0.1, 1e8 + 0.1, 1e8 + 0.1}}), Summarize({2, "", {1, 2}})}),
       "[Games-Howellの方法]\r\n分散が０の群があるため、Games-Howellの方法は計算できません。\r\n\r\n"},
      {"repeated measures", GamesHowellNotForRepeated(),
       "[Games-Howellの方法]\r\nGames-Howellの方法は対応のないデータ（Factorial）でのみ計算します。\r\n\r\n"},
  };
  for (const auto& c : cases) {
    ResultText out;
    WriteGamesHowell(out, c.Section);
    if (c.Expected) {
      EXPECT_REPORT(out.View(), c.Expected) << c.Name;
      continue;
    }
    ASSERT_EQ(c.Section.Outcome, GamesHowellOutcome::WelchNotSignificant);
    EXPECT_TRUE(c.Section.Pairs.empty());
    const WelchResult& w = c.Section.Welch;
    // A p of exactly 0.05 counts as not significant, in line with the strict thresholds of
    // AdjustedMark.
    EXPECT_GE(w.P, 0.05);
    char line[200];
    // The line is formatted from the section's own numbers, so this case checks wording and
    // layout; Welch.WorkedExample checks the values.
    std::snprintf(line, sizeof line, "Welchの検定：F=%.3f\t自由度=%d, %.2f\tp=%1.4f\r\n", w.F, w.Df1, w.Df2, w.P);
    EXPECT_REPORT(out.View(), std::string("[Games-Howellの方法]\r\n") + kLegend + line +
                                  "\r\nWelchの検定で有意水準5%で有意差がないため、多重比較はおこないません。\r\n\r\n");
  }
}

// A p equal to a threshold gets the weaker mark, so 0.01 is "*" and 0.05 is "-".
TEST(AdjustedMark, ThresholdsAreStrictAndTinyPPrintsAsBelow) {
  EXPECT_STREQ(AdjustedMark(0.0099999), "**");
  EXPECT_STREQ(AdjustedMark(0.01), "*");
  EXPECT_STREQ(AdjustedMark(0.05), "-");
  ResultText out;
  AdjustedPair p;
  p.First = 1;
  p.Second = 12;
  p.Statistic = 9.87654;
  // Four decimals would round 0.00009 up to 0.0001, so the line must give a bound instead, while
  // the mark still follows the unrounded p.
  p.P = 0.00009;
  WriteAdjustedPair(out, SectionForm::Plain, p, 't');
  EXPECT_REPORT(out.View(), "第1列 v.s. 第12列:**\tt=9.877\tp<0.0001\r\n");
}

}  // namespace
}  // namespace dalvora
