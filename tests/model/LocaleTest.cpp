#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "model/Numbers.h"

namespace dalvora {
namespace {

// The desktop program runs under the user's locale; a comma as the decimal
// separator must change neither what a cell means nor how a report prints.
TEST(Locale, NumbersIgnoreACommaDecimalLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup.sh generates it as root)";
  }
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5") << "the locale should print a comma";
  EXPECT_EQ(Format("%6.6f", 1.5), "1.500000");
  EXPECT_EQ(Format("p=%1.4f", 0.05), "p=0.0500");
  EXPECT_EQ(TextToNumber("1.25"), 1.25);
  EXPECT_EQ(TextToNumber("1,25"), 1.0);
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace dalvora
