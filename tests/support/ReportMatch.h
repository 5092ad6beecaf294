// Compares a CP932 report with its expected text (UTF-8 literal) byte for
// byte, and on a difference shows both as readable lines.
#pragma once
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace dalvora::test {

::testing::AssertionResult ReportIs(std::string_view actualCp932, std::string_view expectedUtf8);

// The text with CR, LF and TAB made visible, for messages.
std::string Visible(std::string_view utf8);

}  // namespace dalvora::test

#define EXPECT_REPORT(actualCp932, expectedUtf8) \
  EXPECT_TRUE(::dalvora::test::ReportIs((actualCp932), (expectedUtf8)))
