#include <gtest/gtest.h>

#include <string>

#include "model/Cp932.h"

namespace dalvora {
namespace {

TEST(Cp932, KnownCharacters) {
  EXPECT_EQ(Cp932ToUtf8("\x81\x60"), "\xEF\xBD\x9E");  // 0x8160 is U+FF5E
  EXPECT_EQ(Sj("基本統計量"), "\x8a\xee\x96\x7b\x93\x9d\x8c\x76\x97\xca");
  EXPECT_EQ(Sj("ﾌｧｲﾙ"), "\xcc\xa7\xb2\xd9");  // half-width katakana: one byte each
  EXPECT_EQ(Sj("Ｘ列"), "\x82\x77\x97\xf1");
  EXPECT_EQ(Cp932ToUtf8(Sj("　全角\t")), "　全角\t");
}

TEST(Cp932, InvalidAndTruncatedInputBecomesReplacementCharacters) {
  EXPECT_EQ(Cp932ToUtf8("a\x82"), "a\xEF\xBF\xBD");       // cut after a lead byte
  EXPECT_EQ(Cp932ToUtf8("\x82\x20" "b"), "\xEF\xBF\xBD b");  // bad trail byte
  EXPECT_EQ(Cp932ToUtf8(std::string("\xA0\xFD\xFF", 3)).size(), 9u);
}

TEST(Cp932, UnmappableCharactersAreCountedAndReplaced) {
  int bad = -1;
  EXPECT_EQ(Utf8ToCp932("a😀b€", &bad), "a?b?");
  EXPECT_EQ(bad, 2);
  EXPECT_EQ(Utf8ToCp932("x\xFFy", &bad), "x?y");  // not UTF-8 at all
  EXPECT_EQ(bad, 1);
  EXPECT_EQ(Utf8ToCp932("a\xF3\xA0\x80\x81" "b\xF3\xA0\x81\xBF", &bad), "a?b?");  // tag characters
  EXPECT_EQ(bad, 2);
  EXPECT_EQ(Utf8ToCp932("日本", &bad), "\x93\xfa\x96\x7b");
  EXPECT_EQ(bad, 0);
}

TEST(Cp932, Utf8Validation) {
  EXPECT_TRUE(IsValidUtf8("plain ascii, 日本語"));
  EXPECT_FALSE(IsValidUtf8("\x93\xfa\x96\x7b"));  // CP932 bytes
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE3\x81"));          // cut short
}

// Every one- and two-byte input converts without fault, and every code that
// maps to a character maps back to the same bytes.
TEST(Cp932, SweepOfEveryOneAndTwoByteCode) {
  int mapped = 0;
  for (int b = 0; b < 256; ++b) {
    std::string in(1, static_cast<char>(b));
    std::string u = Cp932ToUtf8(in);
    ASSERT_FALSE(u.empty());
    if (u != "\xEF\xBF\xBD") {
      ASSERT_EQ(Utf8ToCp932(u), in) << b;
      ++mapped;
    }
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0; trail < 256; ++trail) {
      std::string in{static_cast<char>(lead), static_cast<char>(trail)};
      std::string u = Cp932ToUtf8(in);
      ASSERT_FALSE(u.empty());
      if (u.find("\xEF\xBF\xBD") != std::string::npos) continue;
      std::string back = Utf8ToCp932(u);
      // A few codes are duplicates (NEC and IBM extensions); those map back
      // to the preferred code of the same character, which maps to it again.
      if (back != in) ASSERT_EQ(Cp932ToUtf8(back), u) << std::hex << lead << trail;
      else ++mapped;
    }
  }
  EXPECT_GT(mapped, 7000);
}

}  // namespace
}  // namespace dalvora
