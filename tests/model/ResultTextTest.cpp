#include <gtest/gtest.h>

#include <string>

#include "model/Report.h"
#include "model/ResultText.h"

namespace dalvora {
namespace {

TEST(ResultText, LineOperations) {
  ResultText r;
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_EQ(r.LineStart(1), 0);
  EXPECT_EQ(r.LineStart(0), -1);
  r.Append("a\r\nb");
  EXPECT_EQ(r.LineCount(), 1);
  EXPECT_FALSE(r.IsEmpty());
  EXPECT_EQ(r.LineStart(2), 3);
  EXPECT_EQ(r.LineStart(3), -1);
  r.Append("\n\n");
  EXPECT_EQ(r.LineCount(), 3);
  EXPECT_EQ(r.LineStart(3), 5);
  EXPECT_EQ(r.LineStart(4), 6);
  r.Clear();
  EXPECT_EQ(r.Length(), 0);
}

TEST(ResultText, AppendThatDoesNotFitEndsTheReportWithANotice) {
  ResultText r;
  const std::string line(98, 'x');
  int appended = 0;
  for (int i = 0; i < 200; ++i) {
    r.Append(line + "\r\n");
    if (!r.Truncated()) ++appended;
  }
  EXPECT_TRUE(r.Truncated());
  EXPECT_LE(r.Length(), ResultText::kMaxLength);
  EXPECT_EQ(r.Text()[r.Length()], '\0');
  const std::string text = r.Text();
  const std::string notice(ResultText::TruncationNotice());
  ASSERT_GE(text.size(), notice.size());
  EXPECT_EQ(text.substr(text.size() - notice.size()), notice);
  // Every line before the notice is whole.
  EXPECT_EQ(text.size() - notice.size(), static_cast<size_t>(appended) * 100);
  r.Clear();
  EXPECT_FALSE(r.Truncated());
}

TEST(ResultText, PieceWithoutLineEndIsClosedBeforeTheNotice) {
  ResultText r;
  r.Append(std::string(9000, 'y'));
  r.Append(std::string(2000, 'z'));
  const std::string text = r.Text();
  EXPECT_EQ(text.substr(9000, 2), "\r\n");
  EXPECT_LE(r.Length(), ResultText::kMaxLength);
}

// A text read from a file may fill the buffer to its last byte, with or
// without a line feed: appending to it stays inside the buffer and keeps it.
TEST(ResultText, AppendAfterAnyStoredTextStaysInsideTheBuffer) {
  const std::string notice(ResultText::TruncationNotice());
  ResultText r;
  EXPECT_TRUE(r.IsEmpty());
  r.SetText("abc");
  EXPECT_FALSE(r.IsEmpty());
  for (int n = 0; n <= ResultText::kMaxLength; n += n < 9800 ? 97 : 1) {
    for (const char last : {'x', '\n'}) {
      std::string stored(static_cast<size_t>(n), '\x82');
      if (n > 0) stored.back() = last;
      r.SetText(stored);
      r.Append("<<< report >>>\r\n");
      r.Append(std::string(300, 'y'));
      ASSERT_LE(r.Length(), ResultText::kMaxLength) << n;
      ASSERT_EQ(r.Text()[r.Length()], '\0') << n;
      const std::string text(r.View());
      ASSERT_EQ(text.substr(0, stored.size()), stored) << n;
      // Once cut, the report ends with the whole notice where there is room for it.
      if (r.Truncated() && n + 2 + static_cast<int>(notice.size()) <= ResultText::kMaxLength) {
        EXPECT_EQ(text.substr(text.size() - notice.size()), notice) << n;
      }
    }
  }
}

// However the pieces fall, a report that is cut ends with the notice.
TEST(ResultText, EveryCutReportEndsWithTheNotice) {
  const std::string notice(ResultText::TruncationNotice());
  for (int first = 9900; first <= ResultText::kMaxLength; ++first) {
    ResultText r;
    const std::string whole = std::string(static_cast<size_t>(first), 'a') + "bc\r\n";
    r.Append(whole.substr(0, static_cast<size_t>(first)));
    r.Append("b");
    r.Append("c\r\n");
    ASSERT_LE(r.Length(), ResultText::kMaxLength) << first;
    const std::string text(r.View());
    if (r.Truncated()) {
      EXPECT_EQ(text.substr(text.size() - notice.size()), notice) << first;
    } else {
      EXPECT_EQ(text, whole) << first;
    }
  }
}

TEST(ResultText, StoredTextIsCutAtTheCapacityAndAtANul) {
  ResultText r;
  r.SetText(std::string(12000, 'q'));
  EXPECT_EQ(r.Length(), 9999);
  r.SetText(std::string("ab\0cd", 5));
  EXPECT_EQ(r.Length(), 2);
}

struct PCase {
  double P;
  const char* Text;
  const char* Mark;
  Significance Outcome;
};

TEST(ReportConventions, PValuesMarksAndThresholdsAreStrict) {
  const PCase cases[] = {
      {0.00005, "p<0.0001", "**", Significance::Both},
      {0.0001, "p=0.0001", "**", Significance::Both},
      {0.00999, "p=0.0100", "**", Significance::Both},
      {0.01, "p=0.0100", "*", Significance::FiveOnly},
      {0.0499, "p=0.0499", "*", Significance::FiveOnly},
      {0.05, "p=0.0500", "", Significance::Neither},
      {0.5, "p=0.5000", "", Significance::Neither},
  };
  for (const PCase& c : cases) {
    EXPECT_EQ(PText(c.P), c.Text) << c.P;
    EXPECT_STREQ(Mark(c.P), c.Mark) << c.P;
    EXPECT_EQ(Classify(c.P), c.Outcome) << c.P;
  }
  EXPECT_STREQ(Judgement(0.05, "b", "f", "n"), "n");
  EXPECT_STREQ(Judgement(0.01, "b", "f", "n"), "f");
}

TEST(ReportConventions, ReportLineConvertsTheLiteralAndKeepsCp932Arguments) {
  ResultText r;
  ReportLine(r, "第%d列：%s\r\n", 3, "\x8f\x64\x82\xb3");  // 重さ in CP932
  EXPECT_EQ(std::string(r.Text()), "\x91\xe6" "3\x97\xf1\x81\x46\x8f\x64\x82\xb3\r\n");
}

}  // namespace
}  // namespace dalvora
