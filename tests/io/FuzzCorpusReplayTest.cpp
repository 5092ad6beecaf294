// Every seed and every input a fuzz target ever failed on, through the same
// entry points, in the ordinary test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "../../fuzz/FuzzAnalyses.h"
#include "../../fuzz/FuzzEntries.h"
#include "IoTestSupport.h"

namespace dalvora::test {
namespace {

namespace fs = std::filesystem;

void Replay(const std::string& target, const std::function<bool(std::string_view)>& entry) {
  int files = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path dir = fs::path(DALVORA_SOURCE_DIR) / "fuzz" / kind / target;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    for (const auto& e : fs::directory_iterator(dir)) {
      EXPECT_TRUE(entry(ReadBytes(e.path().string()))) << e.path();
      ++files;
    }
  }
  EXPECT_GT(files, 0);
}

TEST(FuzzCorpora, DataFile) { Replay("datafile", fuzz::FuzzDataFile); }
TEST(FuzzCorpora, TextImport) { Replay("textimport", fuzz::FuzzTextImport); }
TEST(FuzzCorpora, Paste) { Replay("paste", fuzz::FuzzPaste); }
TEST(FuzzCorpora, Cp932) { Replay("cp932", fuzz::FuzzCp932); }
TEST(FuzzCorpora, Analyses) { Replay("analyses", fuzz::FuzzAnalyses); }
TEST(FuzzCorpora, Report) { Replay("report", fuzz::FuzzReport); }

// The seeds must stay what their names say, or the fuzzers start from nothing.
TEST(FuzzCorpora, DataFileSeedsAreValidFiles) {
  for (const char* target : {"datafile", "analyses", "figure"}) {
    const fs::path dir = fs::path(DALVORA_SOURCE_DIR) / "fuzz/corpus" / target;
    for (const auto& e : fs::directory_iterator(dir)) {
      auto wb = std::make_unique<Workbook>();
      std::string reason;
      EXPECT_TRUE(ParseDataFile(ReadBytes(e.path().string()), *wb, reason)) << e.path() << reason;
    }
  }
}

}  // namespace
}  // namespace dalvora::test
