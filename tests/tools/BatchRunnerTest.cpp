// dalvora-batch run as a program, the way scripts use it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "ReportMatch.h"
#include "ScriptedHost.h"
#include "io/DataFile.h"
#include "model/Cp932.h"
#include "model/Workbook.h"

extern char** environ;

namespace dalvora::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Batch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dalvora-batch-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    Write("t.csv", "名前,身長,体重\nA,170,60\nB,165,55\nC,180,72.5\nD,x,50\n");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  Outcome Exec(std::vector<std::string> args) {
    const std::string program = DALVORA_BINARY_DIR "/tools/dalvora-batch";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, Path("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, Path("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid;
    Outcome r;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
      int wstatus = 0;
      waitpid(pid, &wstatus, 0);
      r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = Slurp(Path("stdout"));
    r.err = Slurp(Path("stderr"));
    return r;
  }

  fs::path dir;
};

const char* const kReport =
    "<<< 基本統計量 >>>\r\n"
    "第1列：身長\r\n\r\n"
    "----------------------------------------------------------------------------\r\n"
    "個数　\t\t平均値　\t最大値　\t最小値  \t中央値\r\n"
    "----------------------------------------------------------------------------\r\n"
    " 3\t\t171.666667\t180.000000\t165.000000\t170.000000\r\n"
    "----------------------------------------------------------------------------\r\n\r\n"
    "----------------------------------------------------------------------------\r\n"
    "標準偏差　　\t不偏標準偏差\t標準誤差\r\n"
    "----------------------------------------------------------------------------\r\n"
    "6.236096\t7.637626\t4.409586\r\n"
    "----------------------------------------------------------------------------\r\n\r\n";

TEST_F(Batch, DescriptiveStatisticsOfACsvPrintsTheExactReport) {
  Outcome cp932 = Exec({"--command", "101", "--encoding", "cp932", Path("t.csv")});
  EXPECT_EQ(0, cp932.status);
  EXPECT_REPORT(cp932.out, kReport);
  // The dropped "x" of the import is told; the import notice is not.
  EXPECT_EQ("message: 数値ではないため読み込まなかったデータが1個あります（最初はC1R4）。\n", cp932.err);

  Outcome utf8 = Exec({"--command=101", "--cell", "1,2", Path("t.csv")});
  EXPECT_EQ(0, utf8.status);
  EXPECT_EQ(kReport, utf8.out);
}

TEST_F(Batch, BadUsageAndUnreadableFilesExitTwoWithOneLine) {
  struct Case { std::vector<std::string> args; std::string err; };
  const std::string csv = Path("t.csv");
  for (const Case& c : std::vector<Case>{
           {{"--bogus", csv}, "dalvora-batch: unknown option --bogus (see --help)\n"},
           {{"--x", "31", csv}, "dalvora-batch: bad value for --x: 31 (see --help)\n"},
           {{"--select", "3,1,2,1", csv}, "dalvora-batch: bad value for --select: 3,1,2,1 (see --help)\n"},
           {{"--curve", csv}, "dalvora-batch: bad value for --curve: " + csv + " (see --help)\n"},
           {{}, "dalvora-batch: no FILE given (see --help)\n"},
           {{Path("none.csv")}, "dalvora-batch: ファイル「" + Path("none.csv") +
                                    "」を開けませんでした。 No such file or directory\n"},
           {{"--command", "103", csv}, "dalvora-batch: command 103 is not available\n"},
       }) {
    Outcome r = Exec(c.args);
    EXPECT_EQ(2, r.status) << c.err;
    EXPECT_EQ(c.err, r.err);
    EXPECT_EQ("", r.out);
  }
  Write("bad.dlv", "junk");
  Outcome bad = Exec({Path("bad.dlv")});
  EXPECT_EQ(2, bad.status);
  EXPECT_EQ(1, std::count(bad.err.begin(), bad.err.end(), '\n'));
}

TEST_F(Batch, RefusedCommandExitsOneWithItsMessage) {
  Outcome r = Exec({"--cell", "0,1", "--command", "101", Path("t.csv")});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("message: 計算したい列を選択してください。\n"));
  EXPECT_EQ("", r.out);
}

TEST_F(Batch, SummaryAndSettingsThatReplaceThoseOfTheFile) {
  Outcome r = Exec({"--groups", "1,2", "--grid", "A1B1=2,A2B1=1", "--names-a", "低,高", "--x", "2",
                "--save", Path("out"), Path("t.csv")});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ("column 1\t身長\t3\ncolumn 2\t体重\t4\nx: 2, y: 2\ngroups: 1,2\n"
            "grid: A1B1=2,A2B1=1\nnames-a: 低,高,,,\n",
            r.out);
  auto wb = std::make_unique<Workbook>();
  ScriptedHost host;
  ASSERT_TRUE(ReadDataFile(*wb, host, Path("out.dlv")));
  EXPECT_EQ(1, wb->GroupFlags[2]);
  EXPECT_EQ(1, wb->GroupFlagsSaved[1]);
  EXPECT_EQ(2, wb->TwoFactorGrid[0][0]);
  EXPECT_EQ(Sj("高"), wb->FactorANames[1]);

  Outcome again = Exec({"--grid", "none", Path("out.dlv")});
  EXPECT_NE(std::string::npos, again.out.find("groups: 1,2\ngrid: none\n"));
}

TEST_F(Batch, ResultsFileAndDataFileAfterTheCommand) {
  Outcome r = Exec({"--command", "101", "--save", Path("r.dlv"), "--save-results", Path("r.out"),
                    "--results-encoding", "cp932", Path("t.csv")});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_REPORT(Slurp(Path("r.txt")), kReport);
  // By default the text file is UTF-8 with line feeds.
  Outcome utf8 = Exec({"--command", "101", "--save-results", Path("u"), Path("t.csv")});
  EXPECT_EQ(0, utf8.status) << utf8.err;
  std::string lf = kReport;
  std::erase(lf, '\r');
  EXPECT_EQ(lf, Slurp(Path("u.txt")));
  // A stored report is offered for saving before the next one; the batch answers Cancel.
  Outcome next = Exec({"--command", "101", Path("r.dlv")});
  EXPECT_EQ(0, next.status);
  EXPECT_EQ("question: これまでの結果をテキストファイルとして保存しますか。 -> Cancel\n", next.err);
  EXPECT_EQ(kReport, next.out);
}

TEST_F(Batch, HtmlAndPdfOfTheReport) {
  const std::string plant = DALVORA_SOURCE_DIR "/examples/plantgrowth.dlv";
  Outcome r = Exec({"--command", "109", "--compare", "tukey", "--html", Path("a.html"), "--pdf", Path("a.pdf"), plant});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("", r.err);
  const std::string html = Slurp(Path("a.html"));
  EXPECT_EQ(1, [&] {
    int n = 0;
    for (size_t at = 0; (at = html.find("<table", at)) != std::string::npos; ++at) ++n;
    return n;
  }());
  EXPECT_NE(std::string::npos, html.find(">偏差平方和</td>"));
  const std::string pdf = Slurp(Path("a.pdf"));
  ASSERT_EQ(0u, pdf.rfind("%PDF", 0)) << "no PDF written";
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  ASSERT_EQ(0, std::system(("pdftotext -layout " + Path("a.pdf") + " " + Path("a.txt")).c_str()));
  const std::string text = Slurp(Path("a.txt"));
  EXPECT_NE(std::string::npos, text.find("plantgrowth.dlv — 1 / 1"));
  // A table row is one line with its values in order.
  const size_t row = text.find("因子間変動");
  ASSERT_NE(std::string::npos, row);
  // pdftotext gives the gaps between words, not their exact widths.
  std::string line;
  for (char c : text.substr(row, text.find('\n', row) - row))
    if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
  EXPECT_EQ("因子間変動 SA= 3.766 2 VA= 1.88 FA= 4.846* p=0.0159", line);

  // Nothing to write is told, and the status says so.
  Outcome empty = Exec({"--pdf", Path("b.pdf"), Path("t.csv")});
  EXPECT_EQ(1, empty.status);
  EXPECT_NE(std::string::npos, empty.err.find("保存する統計結果がありません。")) << empty.err;
  EXPECT_FALSE(fs::exists(Path("b.pdf")));
  Outcome bad = Exec({"--results-encoding", "latin1", Path("t.csv")});
  EXPECT_EQ(2, bad.status);
}

}  // namespace
}  // namespace dalvora::test
