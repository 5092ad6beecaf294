// Whatever results text a data file stored (0 to 9999 bytes, any bytes, with
// or without a line feed), the next analysis offers to save it, starts a
// fresh report and never writes past the buffer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptedHost.h"
#include "Sheet.h"
#include "io/DataFile.h"
#include "model/CommandTable.h"
#include "model/Numbers.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"

namespace dalvora::test {
namespace {

// Four columns of six positive values with the groups, the two-factor grid
// and the selection set, so that every analysis has something to report.
std::unique_ptr<Workbook> EveryAnalysisSheet() {
  auto wb = std::make_unique<Workbook>();
  for (int c = 1; c <= 4; ++c) {
    SetCell(*wb, c, 0, Format("c%d", c));
    for (int r = 1; r <= 6; ++r) SetCell(*wb, c, r, Format("%d", 3 * r + (r * c) % 5 + c));
    wb->GroupFlags[c] = wb->GroupFlagsSaved[c] = 1;
  }
  wb->TwoFactorGrid[0][0] = 1;
  wb->TwoFactorGrid[0][1] = 2;
  wb->TwoFactorGrid[1][0] = 3;
  wb->TwoFactorGrid[1][1] = 4;
  return wb;
}

// Every cell of the sheet holds 19 bytes: labels, captions and numbers.
std::unique_ptr<Workbook> FullSheet() {
  auto wb = std::make_unique<Workbook>();
  for (int c = 0; c <= Workbook::kLastCol; ++c)
    for (int r = 0; r <= Workbook::kLastRow; ++r) {
      const std::string text = c == 0 || r == 0 ? Format("label-%06d-%06d", c, r)
                                                : Format("%9d.%09d", c * 1000 + r, r * 7919 % 1000000000);
      wb->Columns[c].SetText(r, text.c_str());
    }
  return wb;
}

// `stored` as the results of a saved `sheet`, read back as Open would.
std::unique_ptr<Workbook> Loaded(Workbook& sheet, const std::string& stored) {
  sheet.Results.SetText(stored);
  const std::string bytes = DataFileBytes(sheet);
  auto wb = std::make_unique<Workbook>();
  ScriptedHost host;
  EXPECT_TRUE(ReadDataFileBytes(*wb, host, bytes, "stored.dlv"));
  EXPECT_EQ(wb->Results.Length(), static_cast<int>(stored.size()));
  return wb;
}

// Stored texts at and near the buffer's end; none has a line feed except the last.
std::vector<std::string> StoredTexts() {
  std::vector<std::string> texts = {"abc"};
  for (int n : {9950, 9951, 9952, 9975, 9998, 9999}) texts.push_back(std::string(n, 'x'));
  std::string bytes;
  for (int i = 0; i < 9999; ++i) bytes += static_cast<char>(1 + (i * 37) % 255);  // any byte but NUL
  texts.push_back(bytes);
  return texts;
}

void ExpectFreshReport(const Workbook& wb, const ScriptedHost& host, const std::string& what) {
  ASSERT_FALSE(host.Messages.empty()) << what;
  EXPECT_EQ(host.Messages[0].Text, "これまでの結果をテキストファイルとして保存しますか。") << what;
  EXPECT_LE(wb.Results.Length(), ResultText::kMaxLength) << what;
  EXPECT_EQ(wb.Results.Text()[wb.Results.Length()], '\0') << what;
  EXPECT_EQ(wb.Results.View().substr(0, 4), "<<< ") << what;
}

TEST(StoredResults, EveryAnalysisClearsTheStoredTextAndStartsAfresh) {
  auto sheet = EveryAnalysisSheet();
  for (const std::string& stored : StoredTexts()) {
    for (int id = cmd::Descriptive; id <= cmd::Kendall; ++id) {
      if (!IsAnalysisCommand(id)) continue;
      const std::string what = Format("command %d after %zu stored bytes", id, stored.size());
      auto wb = Loaded(*sheet, stored);
      wb->SetCurrentCell(1, 1);
      wb->SetSelectionEnd(4, 6);
      ScriptedHost host;
      host.Answers = {Answer::DontSave};  // the save question: clear without saving
      host.OneWay = [](OneWaySettings&) { return true; };
      host.TwoWayNoRep = [](CompareSettings&) { return true; };
      host.TwoWayRep = [](CompareSettings&) { return true; };
      host.Curve = [](CurveSettings&) { return true; };
      host.Random = [](RandomSettings& s) {
        s.Groups[0] = '4';
        s.Repetitions[0] = '3';
        return true;
      };
      host.Seed = 1;
      ASSERT_EQ(RunAnalysis(id, *wb, host), Outcome::Reported) << what;
      ExpectFreshReport(*wb, host, what);
    }
  }
}

TEST(StoredResults, FullSheetWithLongResultsReportsItsStatistics) {
  auto sheet = FullSheet();
  for (const std::string& stored : {std::string(9999, 'r'), std::string(9960, 's')}) {
    auto wb = Loaded(*sheet, stored);
    wb->SetCurrentCell(1, 1);
    wb->SetSelectionEnd(Workbook::kLastCol, Workbook::kLastRow);
    ScriptedHost host;
    ASSERT_EQ(RunAnalysis(cmd::Descriptive, *wb, host), Outcome::Reported);
    ExpectFreshReport(*wb, host, "101 on a full sheet");
  }
}

}  // namespace
}  // namespace dalvora::test
