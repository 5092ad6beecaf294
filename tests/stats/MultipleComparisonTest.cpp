// Tukey's, Scheffe's and Bonferroni's comparisons: verdicts, critical values
// per design, and the section layout.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ReportMatch.h"
#include "stats/MultipleComparison.h"
#include "stats/Probability.h"
#include "stats/StudentizedRange.h"

namespace dalvora {
namespace {

// Checks the three pairwise comparison methods in two halves. The first tests hand made-up means
// to the Compare functions and look at pair order, statistics, critical values and marks; the
// expected figures are worked by hand or taken from the quantile functions. The layout tests fill
// a ComparisonSection by hand and pass it to WriteComparison, so no arithmetic takes part there.
// The section joins the halves: the Compare functions return it and the writer prints it.
const char* const kLegend = "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n\r\n";

TEST(MultipleComparison, VerdictsAreStrict) {
  struct Case {
    double T;
    Verdict Expected;
  };
  // C5 = 2, C1 = 3.
  const Case cases[] = {{1, Verdict::None},         {2, Verdict::None},       {2.0000001, Verdict::FivePercent},
                        {3, Verdict::FivePercent},  {3.1, Verdict::OnePercent}};
  // A statistic equal to a critical value does not pass it: 2 against C5 = 2 gives None, and 3
  // against C1 = 3 stays at FivePercent.
  for (const Case& c : cases) EXPECT_EQ(Judge(c.T, 2, 3), c.Expected) << c.T;
}

TEST(MultipleComparison, FactorialTukeyUsesTheWholeMeanSize) {
  // Sizes 4, 5, 6: N / k = 5, df 3 * (5 - 1) = 12: the table's Q(3, 12).
  const std::vector<MeanOf> groups = {{2, 10, 4}, {3, 14, 5}, {5, 11, 6}};
  const ComparisonSection s = CompareOneWayFactorial(CompareMethod::Tukey, groups, 15, 12, 2.0);
  ASSERT_EQ(s.Pairs.size(), 3u);
  for (const PairVerdict& p : s.Pairs) {
    // Exact equality is meant: the value must be the four-decimal table entry, while a computed
    // point would carry further digits.
    EXPECT_EQ(p.Critical5, 3.7729);
    EXPECT_EQ(p.Critical1, 5.0459);
  }
  // Pairs carry the column numbers 2, 3 and 5, not positions in the vector, and run (2,3), (2,5),
  // (3,5).
  EXPECT_EQ(s.Pairs[0].First, 2);
  EXPECT_EQ(s.Pairs[0].Second, 3);
  EXPECT_EQ(s.Pairs[2].First, 3);
  EXPECT_EQ(s.Pairs[2].Second, 5);
  // |10 - 14| / sqrt((1/4 + 1/5) * 2 / 2) = 5.962848: beyond Q1.
  EXPECT_NEAR(s.Pairs[0].Statistic, 4 / std::sqrt(0.45), 1e-12);
  EXPECT_EQ(s.Pairs[0].Mark, Verdict::OnePercent);
  // |10 - 11| / sqrt((1/4 + 1/6) * 1) = 1.549193: below Q5.
  EXPECT_EQ(s.Pairs[1].Mark, Verdict::None);
}

TEST(MultipleComparison, CriticalValuesOfEachDesign) {
  const std::vector<MeanOf> three = {{1, 10, 5}, {2, 12, 5}, {3, 15, 5}};
  const double ve = 3;
  // Bonferroni for 3 groups: t at 0.05/3 and 0.01/3.
  const ComparisonSection bon = CompareOneWayFactorial(CompareMethod::Bonferroni, three, 15, 12, ve);
  EXPECT_EQ(bon.Pairs[0].Critical5, StudentTUpperPoint(12, 0.05 / 3));
  EXPECT_EQ(bon.Pairs[0].Critical1, StudentTUpperPoint(12, 0.01 / 3));
  EXPECT_NEAR(bon.Pairs[0].Statistic, 2 / std::sqrt(0.4 * ve), 1e-12);
  // Scheffe: sqrt((k - 1) F(k - 1, N - k)).
  const ComparisonSection sch = CompareOneWayFactorial(CompareMethod::Scheffe, three, 15, 12, ve);
  // The F point has k - 1 = 2 and N - k = 15 - 3 = 12 degrees of freedom, and the same 2
  // multiplies it under the root.
  EXPECT_NEAR(sch.Pairs[0].Critical5, std::sqrt(2 * FUpperPoint(2, 12, 0.05)), 1e-12);
  // Repeated measures compare the plain difference with Q sqrt(VE / n).
  const ComparisonSection rep = CompareOneWayRepeated(CompareMethod::Tukey, three, 5, 8, ve);
  EXPECT_EQ(rep.Pairs[2].Statistic, 3);  // groups 2 and 3
  // As the statistic here is an unscaled difference, the spread moves into the critical value:
  // Q(3, 8) is multiplied by sqrt(3 / 5), with df (3 - 1)(5 - 1) = 8.
  EXPECT_NEAR(rep.Pairs[0].Critical5, StudentizedRangeTable(0.05, 3, 8) * std::sqrt(ve / 5), 1e-12);
  const ComparisonSection repS = CompareOneWayRepeated(CompareMethod::Scheffe, three, 5, 8, ve);
  EXPECT_NEAR(repS.Pairs[0].Critical1, std::sqrt(FUpperPoint(2, 8, 0.01) * 2 * 2 * ve / 5), 1e-12);
  // Without repetition, columns over r = 4 rows.
  const ComparisonSection nr = CompareNoRep(CompareMethod::Bonferroni, SectionForm::ColumnFactor, three, 4, 6, ve);
  // The divisor is the argument 4, not the size 5 held in the means, so the factor is sqrt(2 * 3 /
  // 4) = sqrt(1.5).
  EXPECT_NEAR(nr.Pairs[0].Critical5, StudentTUpperPoint(6, 0.05 / 3) * std::sqrt(2 * ve / 4), 1e-12);
  // Factor levels: Scheffe's critical value depends on the pair's sizes.
  const std::vector<MeanOf> a = {{1, 10, 6}, {2, 13, 9}}, b = {{1, 11, 5}, {2, 12, 5}, {3, 9, 5}};
  const ComparisonSection lv = CompareLevels(CompareMethod::Scheffe, a, b, 20, ve);
  ASSERT_EQ(lv.Pairs.size(), 4u);  // one A pair, then three B pairs
  EXPECT_EQ(lv.Pairs[0].Kind, PairKind::LevelA);
  EXPECT_EQ(lv.Pairs[1].Kind, PairKind::LevelB);
  // Each factor uses its own level count: A has 2 levels, so k - 1 = 1, with 3 * (1/6 + 1/9) =
  // 0.8333; B has 3 levels, so k - 1 = 2, with 3 * (1/5 + 1/5) = 1.2.
  EXPECT_NEAR(lv.Pairs[0].Critical5, std::sqrt(1 * FUpperPoint(1, 20, 0.05) * ve * (1.0 / 6 + 1.0 / 9)), 1e-12);
  EXPECT_NEAR(lv.Pairs[1].Critical5, std::sqrt(2 * FUpperPoint(2, 20, 0.05) * ve * 0.4), 1e-12);
}

TEST(MultipleComparison, TukeyColumnsAndBeyondTheTables) {
  std::vector<MeanOf> seven, eleven;
  for (int i = 1; i <= 7; ++i) seven.push_back({i, static_cast<double>(i), 4});
  for (int i = 1; i <= 11; ++i) eleven.push_back({i, static_cast<double>(i), 4});
  // Seven cells at df 21: the point itself, 4.5973 (the tables hold neither k 7 nor df 21).
  EXPECT_NEAR(CompareCells(CompareMethod::Tukey, seven, 21, 1).Pairs[0].Critical5, 4.5973, 5e-5);
  const ComparisonSection s = CompareCells(CompareMethod::Tukey, eleven, 33, 1);
  // Eleven cells give 11 * 10 / 2 = 55 pairs, and four values a cell give 11 * 3 = 33 error df.
  ASSERT_EQ(s.Pairs.size(), 55u);
  EXPECT_NEAR(s.Pairs[0].Critical5, StudentizedRangeUpperPoint(0.05, 11, 33), 1e-9);
  // Q grows with the number of means, so falling back to the table's column for 10 would fail
  // here.
  EXPECT_GT(s.Pairs[0].Critical5, StudentizedRangeTable(0.05, 10, 33));
  EXPECT_GT(s.Pairs[0].Critical1, s.Pairs[0].Critical5);
}

TEST(MultipleComparison, PlainSectionLayout) {
  ComparisonSection s;
  s.Method = CompareMethod::Scheffe;
  // The zeros stand where the statistic and critical values go. Judging them again would give no
  // mark, so the expected stars prove that the writer prints the stored Mark.
  s.Pairs = {{PairKind::Column, 2, 4, 0, 0, 0, Verdict::OnePercent},
             {PairKind::Column, 2, 7, 0, 0, 0, Verdict::FivePercent},
             {PairKind::Column, 4, 7, 0, 0, 0, Verdict::None}};
  ResultText out;
  WriteComparison(out, s);
  // kLegend is a char pointer in this file, so the expression must begin with a std::string; two
  // char pointers cannot be added.
  EXPECT_REPORT(out.View(), std::string("[Scheffeの方法]\r\n") + kLegend +
                                "第2列 v.s. 第4列:**\r\n第2列 v.s. 第7列:*\r\n第4列 v.s. 第7列:-\r\n\r\n");
}

TEST(MultipleComparison, LevelSectionLayout) {
  ComparisonSection s;
  s.Method = CompareMethod::Tukey;
  // Pairs of both factors share one section and one legend; the kind of the pair picks the letter
  // A or B.
  s.Pairs = {{PairKind::LevelA, 1, 2, 0, 0, 0, Verdict::None},
             {PairKind::LevelB, 1, 2, 0, 0, 0, Verdict::FivePercent},
             {PairKind::LevelB, 1, 3, 0, 0, 0, Verdict::OnePercent},
             {PairKind::LevelB, 2, 3, 0, 0, 0, Verdict::None}};
  ResultText out;
  WriteComparison(out, s);
  EXPECT_REPORT(out.View(), std::string("[Tukeyの方法]\r\n") + kLegend +
                                "A1 v.s. A2:-\r\nB1 v.s. B2:*\r\nB1 v.s. B3:**\r\nB2 v.s. B3:-\r\n\r\n");
}

TEST(MultipleComparison, FactorSectionLayoutWithoutRepetition) {
  ComparisonSection cols;
  cols.Method = CompareMethod::Bonferroni;
  cols.Form = SectionForm::ColumnFactor;
  cols.Pairs = {{PairKind::Column, 3, 4, 0, 0, 0, Verdict::FivePercent}};
  ComparisonSection rows;
  rows.Method = CompareMethod::Tukey;
  rows.Form = SectionForm::RowFactor;
  rows.Pairs = {{PairKind::Row, 5, 6, 0, 0, 0, Verdict::OnePercent}, {PairKind::Row, 5, 7, 0, 0, 0, Verdict::None}};
  ResultText out;
  // Both calls append to the same text, so the order of the calls is the order of the sections,
  // and the legend is repeated in each.
  WriteComparison(out, rows);
  WriteComparison(out, cols);
  // The factor forms end a pair's name with the full-width colon, the plain form with the
  // half-width one; the two must not be unified.
  EXPECT_REPORT(out.View(), std::string("[Tukeyの方法：行方向の因子]\r\n") + kLegend +
                                "第5行 v.s. 第6行：**\r\n第5行 v.s. 第7行：-\r\n\r\n"
                                "[Bonferroniの方法：列方向の因子]\r\n" +
                                kLegend + "第3列 v.s. 第4列：*\r\n\r\n");
}

}  // namespace
}  // namespace dalvora
