#include "model/ReportRecord.h"

#include <cstring>

#include "model/Workbook.h"

namespace dalvora {

void StartReportRecord(Workbook& wb) { wb.LastReport = ReportRecord{}; }

void KeepReportRecord(Workbook& wb, int command) {
  ReportRecord& r = wb.LastReport;
  if (!r.Written) {
    r = ReportRecord{};
    return;
  }
  r.Command = command;
  r.Report = std::string(wb.Results.View());
  r.CurrentCol = wb.CurrentCol, r.CurrentRow = wb.CurrentRow;
  r.SelEndCol = wb.SelEndCol, r.SelEndRow = wb.SelEndRow;
  r.XCol = wb.XCol, r.YCol = wb.YCol;
  std::memcpy(r.GroupFlags, wb.GroupFlags, sizeof r.GroupFlags);
  std::memcpy(r.TwoFactorGrid, wb.TwoFactorGrid, sizeof r.TwoFactorGrid);
  r.Options = wb.Options;
}

bool HoldsReportOfThisRun(const Workbook& wb) {
  return wb.LastReport.Command != 0 && !wb.LastReport.Report.empty() && wb.Results.View() == wb.LastReport.Report;
}

}  // namespace dalvora
