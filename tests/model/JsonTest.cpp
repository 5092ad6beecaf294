#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "JsonRead.h"
#include "model/Json.h"

namespace dalvora::test {
namespace {

TEST(Json, NumbersAreTheShortestTextThatReadsBackToTheSameDouble) {
  struct Case { double value; const char* text; };
  for (const Case& c : {Case{0.1, "0.1"}, Case{1.0 / 3, "0.3333333333333333"}, Case{4.846, "4.846"},
                        Case{1e300, "1e+300"}, Case{-2.5e-7, "-2.5e-07"}, Case{0.0, "0"},
                        Case{5e-324, "5e-324"}, Case{2000000000000001.0, "2000000000000001"}}) {
    EXPECT_EQ(c.text, Json(c.value).Dump()) << c.text;
    EXPECT_EQ(c.value, std::strtod(Json(c.value).Dump().c_str(), nullptr)) << c.text;
  }
  // No JSON number is infinite or not a number.
  for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::nan("")})
    EXPECT_EQ("null", Json(bad).Dump());
  EXPECT_EQ("29", Json(29).Dump());
}

TEST(Json, StringsEscapeWhatJsonForbidsAndReplaceBytesThatAreNoUtf8) {
  EXPECT_EQ(R"("a\"b\\c\n\r\t\u0001\u007f")", Json("a\"b\\c\n\r\t\x01\x7F").Dump());
  EXPECT_EQ("\"第1列:対照\"", Json("第1列:対照").Dump());
  // One U+FFFD for each byte that starts no character.
  EXPECT_EQ("\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\"", Json("a\xFF" "b\xE3\x81").Dump());
  EXPECT_EQ("\"\xEF\xBF\xBD\xEF\xBF\xBD\"", Json("\xC0\xAF").Dump());  // an overlong form is no character
}

TEST(Json, ObjectsKeepTheirOrderAndReadBack) {
  Json doc = Json::Object();
  doc["program"] = "dalvora";
  doc["anova"]["between"].Set("ss", 3.76634);
  doc["anova"]["between"].Set("p", nullptr);
  doc["anova"]["between"].Set("note", "計算できません");
  doc["comparisons"]["tukey"].Push(Json::Object()).Set("pair", "第1列 v.s. 第2列");
  doc["ok"] = true;
  doc["program"] = "dalvora-batch";  // set again: same place
  const std::string compact = doc.Dump();
  EXPECT_EQ(R"({"program":"dalvora-batch","anova":{"between":{"ss":3.76634,"p":null,"note":"計算できません"}},)"
            R"("comparisons":{"tukey":[{"pair":"第1列 v.s. 第2列"}]},"ok":true})",
            compact);
  for (int indent : {0, 2}) {
    std::string error;
    auto back = ReadJson(doc.Dump(indent), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(compact, back->Dump());
    EXPECT_EQ(3.76634, JsonAt(*back, "anova.between.ss")->Number());
    EXPECT_EQ("第1列 v.s. 第2列", JsonAt(*back, "comparisons.tukey[0].pair")->String());
    EXPECT_EQ(nullptr, JsonAt(*back, "comparisons.tukey[1]"));
  }
  EXPECT_EQ("{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": {}\n}",
            [] {
              Json j = Json::Object();
              j["a"].Push(1);
              j["a"].Push(2);
              j["b"] = Json::Object();
              return j.Dump(2);
            }());
}

TEST(Json, TheTestReaderRefusesWhatIsNoJson) {
  for (const char* bad : {"", "{", "[1,]", "{\"a\":1,}", "01", "1.", ".5", "+1", "nan", "\"a\nb\"",
                          "{\"a\":1,\"a\":2}", "[1] 2", "'a'"})
    EXPECT_FALSE(ReadJson(bad)) << bad;
}

}  // namespace
}  // namespace dalvora::test
