/*
 * Runs SaveResultsAsText against real files in a scratch folder, with ScriptedHost standing in for
 * the dialogs, and compares the bytes written with the results buffer. File names and types are
 * queued before the calls, one name for each save, so their order has to follow the order of the
 * saves.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "IoTestSupport.h"
#include "ReportCatalog.h"
#include "ScriptedHost.h"
#include "io/ResultsFile.h"
#include "model/Cp932.h"
#include "model/Workbook.h"

namespace dalvora::test {
namespace {

// Only the last path component counts: the dot in /a.b/r belongs to a folder, and the one that
// begins .hidden is part of the name, so .txt is added to both.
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
  host.ResultsTypes = {ResultsEncoding::Cp932};  // the Windows file type: the buffer's own bytes
  EXPECT_TRUE(SaveResultsAsText(*wb, host));
  EXPECT_EQ(text, ReadBytes(dir.Path("r.txt")));
  EXPECT_TRUE(wb->Modified);
  // The workbook remembers the name as chosen, not the r.txt that was written.
  EXPECT_EQ(dir.Path("r.dat"), wb->ResultsFileName);
  // Saving empty results must empty the existing file, not leave the earlier report in it.
  wb->Results.SetText("");
  EXPECT_TRUE(SaveResultsAsText(*wb, host));
  EXPECT_EQ("", ReadBytes(dir.Path("r.txt")));
  EXPECT_EQ("r.txt", dir.Listing());
  EXPECT_TRUE(host.Messages.empty());
}

TEST(ResultsFile, UtfEightWithLineFeedsByDefaultAndTheTypeChosenIsOfferedAgain) {
  ScratchDir dir;
  auto wb = std::make_unique<Workbook>();
  const std::string text = Sj("<<< 基本統計量 >>>\r\n個数\t平均\r\n-----\n\r\nｱｲｳ　全角\r\n");
  wb->Results.SetText(text);
  ScriptedHost host;
  host.Files = {dir.Path("u"), dir.Path("s"), dir.Path("again"), ""};
  // Two types for four calls: the third save gets none, yet is expected in CP932, which shows that
  // the second choice carries over. The fourth name is empty and cancels.
  host.ResultsTypes = {ResultsEncoding::Utf8, ResultsEncoding::Cp932};
  EXPECT_TRUE(SaveResultsAsText(*wb, host));
  EXPECT_EQ("<<< 基本統計量 >>>\n個数\t平均\n-----\n\nｱｲｳ　全角\n", ReadBytes(dir.Path("u.txt")));
  EXPECT_TRUE(SaveResultsAsText(*wb, host));
  EXPECT_EQ(text, ReadBytes(dir.Path("s.txt")));
  // The Shift-JIS type stays chosen for the rest of the run, a cancel included.
  EXPECT_TRUE(SaveResultsAsText(*wb, host));
  EXPECT_EQ(text, ReadBytes(dir.Path("again.txt")));
  EXPECT_FALSE(SaveResultsAsText(*wb, host));
  EXPECT_EQ((std::vector<ResultsEncoding>{ResultsEncoding::Utf8, ResultsEncoding::Utf8, ResultsEncoding::Cp932,
                                          ResultsEncoding::Cp932}),
            host.ResultsTypesOffered);
  EXPECT_EQ(ResultsEncoding::Cp932, wb->ResultsFileEncoding);
}

TEST(ResultsFile, EveryReportKindReadsBackAsItsCharactersOrItsBytes) {
  ScratchDir dir;
  for (const SampleReport& report : EveryReportKind()) {
    ASSERT_FALSE(report.Cp932.empty()) << report.Name;
    // A new workbook for each report, because the type chosen last stays with the workbook and
    // would change what the next round is offered.
    auto wb = std::make_unique<Workbook>();
    wb->Results.SetText(report.Cp932);
    ScriptedHost host;
    host.Files = {dir.Path("u"), dir.Path("s")};
    host.ResultsTypes = {ResultsEncoding::Utf8, ResultsEncoding::Cp932};
    ASSERT_TRUE(SaveResultsAsText(*wb, host));
    ASSERT_TRUE(SaveResultsAsText(*wb, host));
    const std::string utf8 = ReadBytes(dir.Path("u.txt"));
    EXPECT_TRUE(IsValidUtf8(utf8)) << report.Name;
    EXPECT_EQ(std::string::npos, utf8.find('\r')) << report.Name;
    // The report's characters, each line ending (CR LF, or a rule's LF alone) one LF.
    std::string expected = Cp932ToUtf8(report.Cp932);
    // Removes the CR alone and leaves its LF, so a rule that ends in a bare LF passes through
    // unchanged.
    for (size_t at; (at = expected.find("\r\n")) != std::string::npos;) expected.erase(at, 1);
    EXPECT_EQ(expected, utf8) << report.Name;
    EXPECT_EQ(report.Cp932, ReadBytes(dir.Path("s.txt"))) << report.Name;
  }
}

TEST(ResultsFile, CancelWritesNothingButSetsModified) {
  auto wb = std::make_unique<Workbook>();
  ScriptedHost host;
  EXPECT_FALSE(SaveResultsAsText(*wb, host));
  // Modified is set even though nothing was saved, so it is no sign that a file exists.
  EXPECT_TRUE(wb->Modified);
  EXPECT_TRUE(host.Messages.empty());
}

TEST(ResultsFile, FailureIsReported) {
  ScratchDir dir;
  auto wb = std::make_unique<Workbook>();
  wb->Results.SetText("x\r\n");
  ScriptedHost host;
  // The parent folder does not exist and is not created, so the write fails; the message names the
  // path with .txt already added.
  host.Files = {dir.Path("no/such/r")};
  EXPECT_FALSE(SaveResultsAsText(*wb, host));
  EXPECT_EQ(std::vector<std::string>{"統計結果をファイル「" + dir.Path("no/such/r.txt") +
                                     "」に保存できませんでした。\nNo such file or directory"},
            host.Texts());
  EXPECT_TRUE(wb->Modified);
}

}  // namespace
}  // namespace dalvora::test
