// A hostile data file followed all the way through: loaded, then every
// analysis run on it, the first offering to save the results answered
// 保存する (the save tried and failing, so the command stops and keeps them),
// the others 保存しない, and at the end the results copied as text and the
// workbook saved. Shared with the test that replays the corpora.
#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzEntries.h"
#include "io/DataFile.h"
#include "model/CommandTable.h"
#include "model/Cp932.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"

namespace dalvora::fuzz {

// Accepts every option dialog with the choices of a control word, answers
// the first save question with 保存する and then offers a folder that does
// not exist, so that the save is tried and fails at once without touching
// the disk; later save questions are answered 保存しない.
class AnsweringHost : public QuietHost {
 public:
  explicit AnsweringHost(unsigned control) : QuietHost(Answer::Ok), control_(control) {}
  Answer Ask(std::string_view text, std::string_view caption, Buttons buttons) override {
    if (buttons != Buttons::SaveDontSaveCancel) return QuietHost::Ask(text, caption, buttons);
    ++Messages;
    const bool first = !saveTried_;
    saveTried_ = true;
    return first ? Answer::Save : Answer::DontSave;
  }
  bool ChooseFile(FileDialog, std::string& path) override {
    path = "/nonexistent-dalvora-fuzz/results";
    return true;
  }
  bool EditOneWay(OneWaySettings& s) override {
    s.Factorial = control_ & 8 ? 0 : 1;
    s.Repeated = 1 - s.Factorial;
    Compare(s.Compare);
    s.Dunnett = (control_ >> 13) & 1;
    s.GamesHowell = (control_ >> 14) & 1;
    s.Control = static_cast<int>((control_ >> 15) % 16);
    return true;
  }
  bool EditControl(int& column, const std::vector<int>& flagged) override {
    column = flagged[(control_ >> 15) % flagged.size()];
    return true;
  }
  bool EditTwoWayNoRep(CompareSettings& s) override { return Compare(s), true; }
  bool EditTwoWayRep(CompareSettings& s) override { return Compare(s), true; }
  bool EditCurve(CurveSettings& s) override {
    s.Choose(1 + static_cast<int>((control_ >> 4) % 6));
    return true;
  }
  bool EditRandom(RandomSettings& s) override {
    // Two to ten groups, one to thirty repetitions; now and then out of range.
    const std::string g = std::to_string((control_ >> 7) % 12);
    const std::string r = std::to_string((control_ >> 4) % 32);
    std::memcpy(s.Groups, g.c_str(), g.size() + 1);
    std::memcpy(s.Repetitions, r.c_str(), r.size() + 1);
    return true;
  }
  std::uint64_t RandomSeed() override { return control_; }

 private:
  void Compare(CompareSettings& s) const {
    s.Tukey = control_ & 1;
    s.Scheffe = (control_ >> 1) & 1;
    s.Bonferroni = (control_ >> 2) & 1;
    s.Holm = (control_ >> 12) & 1;
  }
  unsigned control_;
  bool saveTried_ = false;
};

inline bool ResultsAreSound(const Workbook& wb) {
  const ResultText& r = wb.Results;
  return r.Length() >= 0 && r.Length() <= ResultText::kMaxLength && r.Text()[r.Length()] == '\0';
}

// X, Y, the selection and the option choices come from the loaded file: the
// width of column 0 is the control word, the widths of columns 1 and 2 pick
// X and Y, and the selection covers the used cells of at most three columns
// (a column's median takes time quadratic in its rows; three keep every input quick).
inline bool FuzzAnalyses(std::string_view bytes) {
  // One workbook for every input, reset from a pristine copy and read as
  // Open reads into a new one: allocating workbooks (the reader's included)
  // would cost more than all the analyses. fuzz_datafile drives the reader's
  // messages and its hand-over to the workbook.
  static const auto pristine = std::make_unique<Workbook>();
  static const auto wb = std::make_unique<Workbook>();
  *wb = *pristine;
  std::string reason;
  if (!ParseDataFile(bytes, *wb, reason)) return true;
  wb->Untitled = false;
  const unsigned control = static_cast<unsigned>(wb->ColWidths[0]);
  wb->XCol = 1 + wb->ColWidths[1] % Workbook::kLastCol;
  wb->YCol = 1 + wb->ColWidths[2] % Workbook::kLastCol;
  int lastCol = 1, lastRow = 1;
  for (int c = 1; c <= Workbook::kLastCol; ++c)
    for (int r = lastRow + 1; r <= Workbook::kLastRow; ++r)
      if (wb->Columns[c].HasText(r)) {
        lastCol = c;
        lastRow = r;
      }
  for (int c = lastCol + 1; c <= Workbook::kLastCol; ++c)
    for (int r = 1; r <= Workbook::kLastRow; ++r)
      if (wb->Columns[c].HasText(r)) lastCol = c;
  wb->SetCurrentCell(1, 1);
  wb->SetSelectionEnd(lastCol < 3 ? lastCol : 3, lastRow);
  if (!ResultsAreSound(*wb)) return false;

  AnsweringHost host(control);
  for (int id = cmd::Descriptive; id <= cmd::Kendall; ++id) {
    if (!IsAnalysisCommand(id)) continue;
    const std::string before(wb->Results.View());
    const Outcome outcome = RunAnalysis(id, *wb, host);
    if (!ResultsAreSound(*wb)) return false;
    // The stored text (or the last report) is never kept under a new one;
    // a command that reports nothing leaves the results as they were or,
    // once the analysis started, cleared.
    if (outcome == Outcome::Reported && wb->Results.View().substr(0, 4) != "<<< ") return false;
    if (outcome != Outcome::Reported && wb->Results.View() != before && wb->Results.Length() != 0) return false;
  }
  if (!WorkbookIsSound(*wb)) return false;
  // The copy (as text) and the saved workbook hold the last report whole.
  if (!IsValidUtf8(Cp932ToUtf8(wb->Results.View()))) return false;
  const std::string written = DataFileBytes(*wb);
  const std::string_view stored = std::string_view(written).substr(9, wb->Results.View().size());
  return stored == wb->Results.View();
}

}  // namespace dalvora::fuzz
