/*
 * Checks how cell text turns into numbers and how whole columns of such cells are summarised.
 * TextToNumber is tried alone first, then a StatData column through its text edits, ranks and
 * in-place transforms, and last the Workbook aggregates over columns and blocks. Two separate
 * rules run through it: a cell's value is the conversion of its text, while IsData decides whether
 * the cell counts at all. A cell may therefore count and still be worth 0. Each test builds its
 * own column or workbook, so none depends on another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Sheet.h"
#include "model/Numbers.h"
#include "model/StatData.h"

namespace dalvora {
namespace {

struct Conversion {
  const char* Text;
  double Value;
};

class TextToNumberTest : public ::testing::TestWithParam<Conversion> {};

// The comparison is exact, so a conversion one rounding step off fails. Conversion stops at the
// first byte that cannot continue a decimal number: "0x10" gives the 0 before the x, where strtod
// would read 16, and "1e+" keeps the 1 and drops the unfinished exponent.
TEST_P(TextToNumberTest, ConvertsOnlyTheLeadingDecimalNumber) {
  EXPECT_EQ(TextToNumber(GetParam().Text), GetParam().Value) << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(Cases, TextToNumberTest,
                         ::testing::Values(Conversion{"12", 12}, Conversion{"-5", -5},
                                           Conversion{"+.5", 0.5}, Conversion{"1.", 1},
                                           Conversion{"007", 7}, Conversion{" 7", 7},
                                           Conversion{"\t-2.25x", -2.25},
                                           Conversion{"0x10", 0}, Conversion{"inf", 0},
                                           Conversion{"nan", 0}, Conversion{"-inf", 0},
                                           Conversion{"1e", 1}, Conversion{"1e+", 1},
                                           Conversion{"1e3", 1000}, Conversion{"2.5E-1", 0.25},
                                           Conversion{".", 0}, Conversion{"-.", 0},
                                           Conversion{"", 0}, Conversion{"abc", 0},
                                           Conversion{"1,5", 1}, Conversion{"1.2.3", 1.2},
                                           Conversion{"0.1", 0.1}));

// Any text of two or more bytes counts, digits or not, unless it is made of signs and points
// alone. Hence "ab" is data and "a" is not, and a two-byte character counts while its first byte
// alone does not.
TEST(StatData, DataCellRule) {
  StatData s;
  const char* data[] = {"5", "-5", "+.5", "1.", "007", "ab", "\x82\xa0"};
  // A sign or point without a digit reads as 0 but is no value.
  const char* notData[] = {"", "-", "+", ".", "a", "\x82", "-.", "+.", "+-"};
  int row = 1;
  for (const char* t : data) {
    s.SetText(row, t);
    EXPECT_TRUE(s.IsData(row)) << t;
    ++row;
  }
  for (const char* t : notData) {
    s.SetText(row, t);
    EXPECT_FALSE(s.IsData(row)) << t;
    ++row;
  }
}

// Feeds the keys one byte at a time, so a two-byte character arrives as two calls, and returns
// what is left after refusals.
std::string Typed(int row, const std::string& keys, StatData& s) {
  for (char c : keys) s.AppendTyped(row, c);
  return s.CellText(row);
}

// Row 0 takes any character, the rows below only digits, a leading sign and one point. A refused
// key is skipped and typing goes on, so "1e5" ends as "15". Both kinds of row stop at 19 bytes,
// and the 20-key cases lose their last one.
TEST(StatData, TypingFollowsTheNumericEntryRule) {
  struct Case {
    int Row;
    const char* Keys;
    const char* Text;
  } cases[] = {
      {1, "1-", "1"},           {1, "-1", "-1"},         {1, "+-3", "+3"},
      {1, "1.5.", "1.5"},       {1, "1a 2", "12"},       {1, "1e5", "15"},
      {0, "Ab-.", "Ab-."},      {0, "\x82\xa0", "\x82\xa0"},
      {1, "12345678901234567890", "1234567890123456789"},
      {0, "abcdefghijklmnopqrst", "abcdefghijklmnopqrs"},
  };
  for (const Case& c : cases) {
    StatData s;
    EXPECT_EQ(Typed(c.Row, c.Keys, s), c.Text) << c.Keys;
    // The value must follow the typing without a call to RecomputeValues.
    EXPECT_EQ(s.Value(c.Row), TextToNumber(c.Text)) << c.Keys;
  }
}

TEST(StatData, RawAppendTakesAnyByteUpToNineteen) {
  StatData s;
  // The space after \xa0 also ends the hex escape, which would otherwise swallow the letters a to
  // f. The string has 23 bytes, so the last four are dropped.
  for (char c : std::string("x-.\x82\xa0 abcdefghijklmnopq")) s.AppendRaw(5, c);
  EXPECT_EQ(s.TextLength(5), 19);
  EXPECT_EQ(std::string(s.CellText(5)).substr(0, 6), "x-.\x82\xa0 ");
}

TEST(StatData, BackspaceDropsOneByteAndReconverts) {
  StatData s;
  // Backspace on an empty cell leaves it empty.
  s.RemoveLastChar(1);
  EXPECT_EQ(s.TextLength(1), 0);
  s.SetText(1, "1.5");
  s.RemoveLastChar(1);
  EXPECT_STREQ(s.CellText(1), "1.");
  EXPECT_EQ(s.Value(1), 1.0);
}

// A rank is one plus the number of smaller data values: 1, 2, 2, 3 get ranks 1, 2, 2, 4. If the
// lone minus were counted as 0, every rank here would rise by one.
TEST(StatData, RanksCountStrictlySmallerValues) {
  StatData s;
  s.SetText(1, "1");
  s.SetText(3, "2");
  s.SetText(4, "-");  // not a data cell: skipped
  s.SetText(7, "2");
  s.SetText(300, "3");
  EXPECT_EQ(s.RankOf(1), 1);
  EXPECT_EQ(s.RankOf(3), 2);
  EXPECT_EQ(s.RankOf(7), 2);
  EXPECT_EQ(s.RankOf(300), 4);
  // The tie at 2 uses up rank 3, so no cell holds it and -999 comes back.
  EXPECT_EQ(s.ValueAtRank(3), -999.0);
  EXPECT_EQ(s.ValueAtRank(4), 3.0);
  EXPECT_EQ(s.ValueAtRank(2), 2.0);
}

TEST(StatData, TransformsChangeValuesOnlyWhenEveryValueFits) {
  StatData s;
  s.SetText(1, "10");
  s.SetText(2, "0");
  s.SetText(3, "abc");  // a caption: converts to 0 yet must not block
  s.SetText(3, "");
  EXPECT_FALSE(s.ToLog10());
  EXPECT_FALSE(s.ToLn());
  EXPECT_FALSE(s.ToReciprocal());
  // Row 1 could be transformed but row 2 could not, so an unchanged 10 shows that nothing is
  // written before all values have passed.
  EXPECT_EQ(s.Value(1), 10.0);
  EXPECT_EQ(s.Value(2), 0.0);

  s.SetText(2, "4");
  ASSERT_TRUE(s.ToLog10());
  EXPECT_DOUBLE_EQ(s.Value(1), 1.0);
  // A transform replaces the value and leaves the text, so this restores 10 and 4. Without it the
  // reciprocal would be taken of the logarithms.
  s.RecomputeValues();
  ASSERT_TRUE(s.ToReciprocal());
  EXPECT_DOUBLE_EQ(s.Value(2), 0.25);
  s.RecomputeValues();
  ASSERT_TRUE(s.ToLn());
  EXPECT_DOUBLE_EQ(s.Value(1), std::log(10.0));
  s.RecomputeValues();
  EXPECT_EQ(s.Value(1), 10.0);
  EXPECT_EQ(s.Value(2), 4.0);
}

TEST(Aggregates, SkipEverythingThatIsNotADataCell) {
  // Gaps, a caption, a lone minus and a lone point between the numbers.
  auto wb = test::Sheet({{"重さ", "2", "", "ラベル", "4", "-", ".", "6", "", "8"}});
  const Workbook& w = *wb;
  EXPECT_EQ(w.ColumnCount(1), 5);  // "ラベル" is two-byte text: a data cell worth 0
  // The data values are 2, 0, 4, 6 and 8. Their squares sum to 120, and 120 - 20 * 20 / 5 = 40,
  // which gives 40 / 5 = 8 under the root for ColumnSdN and 40 / 4 = 10 for ColumnSd.
  EXPECT_DOUBLE_EQ(w.ColumnSum(1), 20.0);
  EXPECT_DOUBLE_EQ(w.ColumnPowerSum(1, 2), 120.0);
  EXPECT_DOUBLE_EQ(w.ColumnMean(1), 4.0);
  EXPECT_DOUBLE_EQ(w.ColumnSdN(1), std::sqrt(8.0));
  EXPECT_DOUBLE_EQ(w.ColumnSd(1), std::sqrt(10.0));
  EXPECT_DOUBLE_EQ(w.ColumnSem(1), std::sqrt(10.0) / std::sqrt(5.0));
  EXPECT_EQ(w.ColumnMax(1), 8.0);
  EXPECT_EQ(w.ColumnMin(1), 0.0);
  EXPECT_EQ(w.ColumnArgMax(1), 9);
  EXPECT_EQ(w.ColumnArgMin(1), 3);
}

TEST(Aggregates, EmptyAndSingleColumns) {
  Workbook w;
  EXPECT_EQ(w.ColumnCount(4), 0);
  EXPECT_EQ(w.ColumnMean(4), 0.0);
  EXPECT_EQ(w.ColumnMax(4), 0.0);
  EXPECT_EQ(w.ColumnMin(4), 0.0);
  EXPECT_EQ(w.ColumnArgMax(4), 1);
  EXPECT_EQ(w.ColumnArgMin(4), 1);
  EXPECT_EQ(w.ColumnSdN(4), 0.0);
  w.Columns[4].SetText(300, "7");
  EXPECT_EQ(w.ColumnCount(4), 1);
  // With one value the divisor n - 1 is 0, and the result must be 0, not NaN.
  EXPECT_EQ(w.ColumnSd(4), 0.0);
  EXPECT_EQ(w.ColumnSdN(4), 0.0);
}

TEST(Aggregates, FirstOfEqualExtremesWins) {
  Workbook w;
  w.Columns[2].SetText(4, "9");
  w.Columns[2].SetText(9, "9");
  w.Columns[2].SetText(5, "-1");
  w.Columns[2].SetText(6, "-1");
  EXPECT_EQ(w.ColumnArgMax(2), 4);
  EXPECT_EQ(w.ColumnArgMin(2), 5);
}

TEST(Aggregates, EqualValuesNeverGiveNaN) {
  // 0.1 squared and summed does not cancel exactly: the remainder can fall
  // just below zero, which must read as a zero deviation.
  Workbook w;
  for (int r = 1; r <= 300; ++r) w.Columns[1].SetText(r, "0.1");
  for (int r = 1; r <= 7; ++r) w.Columns[2].SetText(r, "1234.567");
  for (int c : {1, 2}) {
    EXPECT_FALSE(std::isnan(w.ColumnSd(c)));
    EXPECT_FALSE(std::isnan(w.ColumnSdN(c)));
    // A remainder just above zero survives as a small deviation, since the square root enlarges it
    // (1e-14 becomes 1e-7), so the test sets a bound and does not ask for 0.
    EXPECT_LT(w.ColumnSd(c), 1e-6);
  }
}

// The arguments are first column, first row, last column, last row, both ends included. The block
// holds 1, 2, 3, "x4" and 5. "x4" counts as data worth 0, so the count is 5, the sum 11 and the
// squares 1 + 4 + 9 + 0 + 25 = 39.
TEST(Aggregates, BlocksRunColumnsOuterRowsInner) {
  auto wb = test::Sheet({{"", "1", "2"}, {"", "3", "x4"}, {"", "", "5"}});
  EXPECT_EQ(wb->BlockCount(1, 1, 3, 2), 5);
  EXPECT_DOUBLE_EQ(wb->BlockSum(1, 1, 3, 2), 11.0);
  EXPECT_DOUBLE_EQ(wb->BlockPowerSum(1, 1, 3, 2, 2), 39.0);
  EXPECT_EQ(wb->BlockCount(2, 2, 3, 2), 2);
}

}  // namespace
}  // namespace dalvora
