// The manual page of dalvora-batch keeps up with the options the program takes.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "ProcessRun.h"

namespace dalvora::test {
namespace {

namespace fs = std::filesystem;

TEST(BatchManualPage, ListsEveryOptionOfTheHelpText) {
  const fs::path batch = fs::path(DALVORA_BINARY_DIR) / "tools" / "dalvora-batch";
  if (!fs::exists(batch)) GTEST_SKIP() << "dalvora-batch is not built";
  ProcessResult help = RunProcess({batch.string(), "--help"});
  ASSERT_EQ(help.status, 0) << help.err;

  std::set<std::string> options;
  const std::regex option("--[a-z][a-z0-9-]*");
  for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option); it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  options.erase("--help");
  ASSERT_FALSE(options.empty()) << help.out;

  // In roff a hyphen of an option is written "\-".
  const std::string page = ReadWholeFile(fs::path(DALVORA_SOURCE_DIR) / "data" / "man" / "dalvora-batch.1");
  for (const std::string& name : options) {
    std::string roff;
    for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.find(roff), std::string::npos) << name << " is missing from data/man/dalvora-batch.1";
  }
}

}  // namespace
}  // namespace dalvora::test
