#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "IoTestSupport.h"
#include "ScriptedHost.h"
#include "io/ResultsFile.h"
#include "model/Cp932.h"
#include "model/Workbook.h"

namespace dalvora::test {
namespace {

TEST(ResultsFile, ExtensionRule) {
  struct Case { const char* chosen; const char* written; };
  for (const Case& c : {Case{"results.dat", "results.txt"}, Case{"results", "results.txt"},
                        Case{"results.", "results.txt"}, Case{"/a.b/r", "/a.b/r.txt"},
                        Case{"/d/.hidden", "/d/.hidden.txt"}})
    EXPECT_EQ(c.written, ForceTxtExtension(c.chosen)) << c.chosen;
}

TEST(ResultsFile, WritesTheBufferBytesAndSetsModified) {
  ScratchDir dir;
  auto wb = std::make_unique<Workbook>();
  const std::string text = Sj("<<< 基本統計量 >>>\r\n個数\t平均\r\n");
  wb->Results.SetText(text);
  ScriptedHost host;
  host.Files = {dir.Path("r.dat"), dir.Path("r.dat")};
  EXPECT_TRUE(SaveResultsAsText(*wb, host));
  EXPECT_EQ(text, ReadBytes(dir.Path("r.txt")));
  EXPECT_TRUE(wb->Modified);
  EXPECT_EQ(dir.Path("r.dat"), wb->ResultsFileName);
  wb->Results.SetText("");
  EXPECT_TRUE(SaveResultsAsText(*wb, host));
  EXPECT_EQ("", ReadBytes(dir.Path("r.txt")));
  EXPECT_EQ("r.txt", dir.Listing());
  EXPECT_TRUE(host.Messages.empty());
}

TEST(ResultsFile, CancelWritesNothingButSetsModified) {
  auto wb = std::make_unique<Workbook>();
  ScriptedHost host;
  EXPECT_FALSE(SaveResultsAsText(*wb, host));
  EXPECT_TRUE(wb->Modified);
  EXPECT_TRUE(host.Messages.empty());
}

TEST(ResultsFile, FailureIsReported) {
  ScratchDir dir;
  auto wb = std::make_unique<Workbook>();
  wb->Results.SetText("x\r\n");
  ScriptedHost host;
  host.Files = {dir.Path("no/such/r")};
  EXPECT_FALSE(SaveResultsAsText(*wb, host));
  EXPECT_EQ(std::vector<std::string>{"統計結果をファイル「" + dir.Path("no/such/r.txt") +
                                     "」に保存できませんでした。\nNo such file or directory"},
            host.Texts());
  EXPECT_TRUE(wb->Modified);
}

}  // namespace
}  // namespace dalvora::test
