// What the last report of this run was made from: the command, the inputs it
// read, its numbers for the JSON twin, and the report's own bytes, so that
// the command line behind it can be given later.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "model/Json.h"
#include "model/Settings.h"

namespace dalvora {

struct ReportRecord {
  static constexpr int kColumns = 31, kLevels = 5;

  int Command = 0;     // 0: no report of this run
  std::string Report;  // the results buffer (CP932) right after the report
  Json Results = Json::Object();  // the report's numbers under their keys

  // The inputs as they were when the report was written.
  int CurrentCol = 1, CurrentRow = 1, SelEndCol = 1, SelEndRow = 1;
  int XCol = 1, YCol = 2;
  int GroupFlags[kColumns] = {};
  int TwoFactorGrid[kLevels][kLevels] = {};
  RunSettings Options;
  std::optional<std::uint64_t> Seed;  // the random table's
  bool Written = false;  // the report skeleton wrote a report in this command
  std::uint64_t DataFingerprint = 0;  // of every cell's text, labels included
};

class Workbook;

// Before an analysis: no report of this run until it writes one.
void StartReportRecord(Workbook& wb);
// After analysis `command` reported: keeps its inputs and the report's bytes
// when it wrote a report (choosing a curve in the scatter view writes none).
void KeepReportRecord(Workbook& wb, int command);
// True while the results hold, unchanged, the last report of this run, and
// the sheet the data it was made from: after an edit the same command would
// give another report.
bool HoldsReportOfThisRun(const Workbook& wb);

}  // namespace dalvora
