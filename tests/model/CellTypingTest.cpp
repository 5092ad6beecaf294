/*
 * Checks what typed characters and Backspace do to a cell, first on a bare StatData column and
 * then through a workbook's current cell. The column tests compare the cell's text, and its number
 * where it matters, after keys given as UTF-8. The workbook tests add the Modified flag and the
 * undo history, where keys typed into one cell form a single run and a single undo step.
 */
#include <gtest/gtest.h>

#include <string>

#include "Sheet.h"
#include "model/CellTyping.h"
#include "model/Cp932.h"
#include "model/Numbers.h"
#include "model/StatData.h"
#include "model/Workbook.h"

namespace dalvora {
namespace {

// Col and Row choose the rule: column 0 and row 0 are labels that take any character, other cells
// take numbers only. Name becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct TypingCase {
  const char* Name;
  int Col, Row;
  const char* Before;  // UTF-8
  const char* Keys;    // UTF-8, as the keyboard and the input method give them
  const char* After;   // UTF-8
};

class CellTypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(CellTypingTest, KeepsWhatTheCellMayHold) {
  const TypingCase& c = GetParam();
  StatData column;
  column.SetText(c.Row, Sj(c.Before).c_str());
  TypeIntoCell(column, c.Col, c.Row, c.Keys);
  EXPECT_EQ(Cp932ToUtf8(column.CellText(c.Row)), c.After);
  EXPECT_LE(column.TextLength(c.Row), StatData::kMaxText);
  // The stored number must follow the text after each change, or calculations would use an old
  // value.
  EXPECT_EQ(column.Value(c.Row), TextToNumber(column.CellText(c.Row)));
}

// In the first case a, the second point and the last minus are refused, which leaves -12.3.
// Sixteen digits and 日 make 18 bytes, so 本 does not fit in 19 but a single a does. The split
// literals keep b, c and d from being read as further hex digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellTypingTest,
    ::testing::Values(
        TypingCase{"data_digits_one_sign_first_one_point", 3, 5, "", "-1a2.3.-", "-12.3"},
        TypingCase{"a_filled_data_cell_is_appended_to", 6, 1, "1.9", "111", "1.9111"},
        TypingCase{"data_refuses_double_byte_and_kana", 3, 5, "7", "日本１ｱ", "7"},
        TypingCase{"data_stops_at_nineteen_bytes", 2, 1, "123456789012345678", "90", "1234567890123456789"},
        TypingCase{"label_column_takes_any_character", 0, 5, "", "ab-.日本ｱ", "ab-.日本ｱ"},
        TypingCase{"label_column_keeps_a_sign_after_digits", 0, 2, "1", "-+", "1-+"},
        TypingCase{"label_row_takes_any_character", 3, 0, "", "x1ﾃﾞｰﾀ体重", "x1ﾃﾞｰﾀ体重"},
        TypingCase{"double_byte_whole_or_not_at_all", 0, 7, "", "1234567890123456日本", "1234567890123456日"},
        TypingCase{"single_byte_fills_the_last_byte", 0, 7, "1234567890123456日", "ab", "1234567890123456日a"},
        TypingCase{"controls_are_keys_not_characters", 0, 1, "", "a\tb\x7f\r\n", "ab"},
        TypingCase{"what_cp932_lacks_is_skipped", 0, 1, "", "a\xF0\x9F\x98\x80" "b\xFF" "c\xE6\x97" "d", "abcd"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct BackspaceCase {
  const char* Before;  // UTF-8
  const char* After;
};

TEST(CellTyping, BackspaceTakesOffTheLastCharacterWhole) {
  // In CP932 ＝ is 81 81, so two of them are four equal bytes, and looking at the end alone cannot
  // show where the last character starts.
  const BackspaceCase cases[] = {
      {"a日", "a"}, {"日", ""}, {"", ""}, {"1.5", "1."},
      {"＝＝", "＝"},  // a trail byte that could lead: found from the front
      {"ｱｲ", "ｱ"},
  };
  for (const BackspaceCase& c : cases) {
    StatData column;
    column.SetText(0, Sj(c.Before).c_str());
    BackspaceCell(column, 0);
    EXPECT_EQ(Cp932ToUtf8(column.CellText(0)), c.After) << c.Before;
  }
  // Backspace must also renew the number: 1.5 becomes "1.", which is worth 1.
  StatData column;
  column.SetText(1, "1.5");
  BackspaceCell(column, 1);
  EXPECT_EQ(column.Value(1), 1.0);
}

TEST(CellTyping, CharactersAndBackspaceInOneCellAreOneRunUntilTheCellIsLeft) {
  auto wb = test::Sheet({{"x", "1.9"}});
  wb->SetCurrentCell(1, 1);
  EXPECT_FALSE(TypingIntoCurrentCell(*wb));
  TypeAtCurrentCell(*wb, "");
  EXPECT_FALSE(wb->Modified);  // nothing typed

  TypeAtCurrentCell(*wb, "1");
  EXPECT_TRUE(TypingIntoCurrentCell(*wb));
  // The text goes 1.91, 1.9, 1.911, and Backspace neither ends the run nor adds a step.
  BackspaceAtCurrentCell(*wb);
  TypeAtCurrentCell(*wb, "11");
  EXPECT_TRUE(TypingIntoCurrentCell(*wb));
  EXPECT_STREQ(wb->Columns[1].CellText(1), "1.911");
  EXPECT_EQ(wb->History.StepCount(), 1);

  wb->MoveDown();  // the cell is left: the next keys go into another cell
  EXPECT_FALSE(TypingIntoCurrentCell(*wb));
  wb->MoveUp();
  EXPECT_TRUE(TypingIntoCurrentCell(*wb));  // nothing ended the run but the move
  wb->History.CloseTyping();
  EXPECT_FALSE(TypingIntoCurrentCell(*wb));

  // A single undo takes back the whole run, not just the last key.
  ASSERT_TRUE(wb->History.Undo(*wb));
  EXPECT_STREQ(wb->Columns[1].CellText(1), "1.9");
  EXPECT_FALSE(TypingIntoCurrentCell(*wb));
}

// Unlike typing an empty string, a refused key sets Modified, although the text stays the same and
// there is nothing to undo.
TEST(CellTyping, ARefusedKeyMarksModifiedButStartsNoRun) {
  auto wb = test::Sheet({{"x", "5"}});
  wb->SetCurrentCell(1, 1);
  TypeAtCurrentCell(*wb, "a");
  EXPECT_TRUE(wb->Modified);
  EXPECT_STREQ(wb->Columns[1].CellText(1), "5");
  EXPECT_FALSE(TypingIntoCurrentCell(*wb));
  EXPECT_FALSE(wb->History.CanUndo());
}

}  // namespace
}  // namespace dalvora
