#include "model/ReportRecord.h"

#include <cstring>

#include "model/Workbook.h"

namespace dalvora {
namespace {

// FNV-1a over the cells' texts: what the data file stores of the data.
std::uint64_t Fingerprint(const Workbook& wb) {
  std::uint64_t h = 14695981039346656037ULL;
  for (int c = 0; c < Workbook::kColumns; ++c)
    for (int r = 0; r <= Workbook::kLastRow; ++r) {
      for (const char* p = wb.Columns[c].CellText(r); *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ULL;
      h = (h ^ 0xffu) * 1099511628211ULL;  // the end of a cell
    }
  return h;
}

}  // namespace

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
  r.DataFingerprint = Fingerprint(wb);
}

bool HoldsReportOfThisRun(const Workbook& wb) {
  return wb.LastReport.Command != 0 && !wb.LastReport.Report.empty() && wb.Results.View() == wb.LastReport.Report &&
         Fingerprint(wb) == wb.LastReport.DataFingerprint;
}

}  // namespace dalvora
