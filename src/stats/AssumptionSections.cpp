#include "stats/AssumptionSections.h"

#include <span>

#include "model/Workbook.h"
#include "stats/AssumptionChecks.h"
#include "stats/ReportSectionLines.h"

namespace dalvora {
namespace {

void WriteNormality(ResultText& out, const ColumnValues& c) {
  WriteShapiroWilkLine(out, ColumnLabel(c.Col), ShapiroWilk(c.Values));
}

void WriteLevene(ResultText& out, const std::vector<ColumnValues>& groups) {
  std::vector<std::span<const double>> values;
  for (const ColumnValues& g : groups) values.emplace_back(g.Values);
  WriteLeveneLine(out, LeveneMedian(values));
}

std::vector<ColumnValues> Columns(const Workbook& wb, const std::vector<int>& cols) {
  std::vector<ColumnValues> columns;
  for (int col : cols) columns.push_back(GatherColumn(wb, col));
  return columns;
}

}  // namespace

void WritePairedAssumptions(ResultText& out, const PairedColumns& xy) {
  std::vector<double> differences;
  for (size_t i = 0; i < xy.X.Values.size() && i < xy.Y.Values.size(); ++i)
    differences.push_back(xy.X.Values[i] - xy.Y.Values[i]);
  WriteAssumptionSectionTitle(out);
  WriteShapiroWilkLine(out, kDifferenceSubject, ShapiroWilk(differences));
  WriteSectionEnd(out);
}

void WriteUnpairedAssumptions(ResultText& out, const ColumnValues& x, const ColumnValues& y) {
  WriteAssumptionSectionTitle(out);
  WriteNormality(out, x);
  WriteNormality(out, y);
  WriteLevene(out, {x, y});
  WriteSectionEnd(out);
}

void WriteGroupAssumptions(ResultText& out, const std::vector<ColumnValues>& groups, bool levene) {
  WriteAssumptionSectionTitle(out);
  for (const ColumnValues& g : groups) WriteNormality(out, g);
  if (levene) WriteLevene(out, groups);
  WriteSectionEnd(out);
}

void WriteCellAssumptions(ResultText& out, const std::vector<ColumnValues>& cells) {
  WriteAssumptionSectionTitle(out);
  WriteLevene(out, cells);
  WriteSectionEnd(out);
}

ReportSection<TTestResult> PairedAssumptions(const Workbook& wb) {
  return [&wb](ResultText& out, const TTestResult&) {
    if (wb.Options.Extras.Assumptions) WritePairedAssumptions(out, GatherPairs(wb));
  };
}

ReportSection<TTestResult> UnpairedAssumptions(const Workbook& wb) {
  return [&wb](ResultText& out, const TTestResult& r) {
    if (wb.Options.Extras.Assumptions)
      WriteUnpairedAssumptions(out, GatherColumn(wb, r.X.Col), GatherColumn(wb, r.Y.Col));
  };
}

ReportSection<OneWayResult> OneWayAssumptions(const Workbook& wb) {
  return [&wb](ResultText& out, const OneWayResult& r) {
    if (!wb.Options.Extras.Assumptions) return;
    std::vector<int> cols;
    for (const AnovaGroup& g : r.Groups) cols.push_back(g.Col);
    // Levene's test compares independent groups; the levels of a repeated
    // design are the same subjects, so only their normality is checked.
    WriteGroupAssumptions(out, Columns(wb, cols), !r.Repeated);
  };
}

ReportSection<RepResult> TwoWayRepAssumptions(const Workbook& wb) {
  return [&wb](ResultText& out, const RepResult& r) {
    if (!wb.Options.Extras.Assumptions) return;
    std::vector<int> cols;
    for (const RepCell& cell : r.Cells) cols.push_back(cell.Col);
    WriteCellAssumptions(out, Columns(wb, cols));
  };
}

}  // namespace dalvora
