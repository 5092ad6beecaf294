/*
 * Compares report bytes in CP932 and, when they differ, builds a failure message in UTF-8 that
 * pairs the two texts line by line.
 */
#include "ReportMatch.h"

#include <sstream>
#include <vector>

#include "model/Cp932.h"

namespace dalvora::test {
namespace {

// Each line keeps its line feed, so a difference in line ends shows in the message. A last line
// without one is taken up to the end of the text: "a\nb" gives "a\n" and "b".
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size() - 1;
    lines.emplace_back(text.substr(start, end - start + 1));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string Visible(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

::testing::AssertionResult ReportIs(std::string_view actualCp932, std::string_view expectedUtf8) {
  const std::string expected = Sj(expectedUtf8);
  if (actualCp932 == expected) return ::testing::AssertionSuccess();
  const auto a = Lines(Cp932ToUtf8(actualCp932));
  const auto e = Lines(expectedUtf8);
  std::ostringstream os;
  os << "report differs (" << actualCp932.size() << " bytes, expected " << expected.size()
     << ")\n";
  size_t n = std::max(a.size(), e.size());
  // Lines are paired by position, so one inserted line makes those after it differ as well.
  for (size_t i = 0; i < n; ++i) {
    std::string al = i < a.size() ? a[i] : "<none>";
    std::string el = i < e.size() ? e[i] : "<none>";
    if (al == el) {
      os << "    " << Visible(al) << "\n";
    } else {
      os << "  - " << Visible(el) << "\n  + " << Visible(al) << "\n";
    }
  }
  return ::testing::AssertionFailure() << os.str();
}

}  // namespace dalvora::test
