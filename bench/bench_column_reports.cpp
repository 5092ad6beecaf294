// What the whole reports of one column, one pair of columns and one table
// cost on a full sheet: descriptive statistics (its median by the sheet's
// ranks), the two outlier tests, the regression line and curves and the
// chi-square test of a 10 x 30 table, each from the command to the finished
// report. The argument picks the data: 0 300 values with many ties
// (r % 17), 1 300 distinct values, 2 300 equal values (the median's longest
// search for a rank that some value has).
#include <benchmark/benchmark.h>

#include <string>

#include "model/CommandTable.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"
#include "support/SilentHost.h"

namespace {

using namespace dalvora;

std::string ValueText(int kind, int r, int c) {
  switch (kind) {
    case 0: return std::to_string(r % 17 + c) + ".5";
    case 1: return std::to_string((r * 37) % 301 + c) + "." + std::to_string(r % 10);
    default: return c == 1 ? "7.25" : std::to_string(r % 13 + c);
  }
}

Workbook& SheetOf(int kind) {
  static Workbook sheets[3];
  static bool made[3] = {};
  Workbook& w = sheets[kind];
  if (!made[kind]) {
    made[kind] = true;
    for (int c = 1; c <= 30; ++c)
      for (int r = 1; r <= 300; ++r) w.Columns[c].SetText(r, ValueText(kind, r, c).c_str());
    w.XCol = 2;
    w.YCol = 3;
  }
  return w;
}

void RunOn(benchmark::State& state, int command, int c1, int r1, int c2, int r2) {
  Workbook& wb = SheetOf(static_cast<int>(state.range(0)));
  SilentHost host;
  wb.SetCurrentCell(c1, r1);
  wb.SelEndCol = c2;
  wb.SelEndRow = r2;
  for (auto _ : state) {
    if (RunAnalysis(command, wb, host) != Outcome::Reported) {
      state.SkipWithError("no report");
      break;
    }
    wb.Results.Clear();
  }
}

void Descriptive(benchmark::State& state) { RunOn(state, cmd::Descriptive, 1, 1, 1, 1); }
void GrubbsSmirnov(benchmark::State& state) { RunOn(state, cmd::GrubbsSmirnov, 4, 1, 4, 1); }
void Thompson(benchmark::State& state) { RunOn(state, cmd::Thompson, 4, 1, 4, 1); }
void RegressionLine(benchmark::State& state) { RunOn(state, cmd::RegressionLine, 1, 1, 1, 1); }
void ChiSquare(benchmark::State& state) { RunOn(state, cmd::ChiSquare, 2, 1, 11, 30); }

// A regression curve the dialog chooses, from the command to the report:
// the data (0 or 1) and the curve (1 to 6); the values are positive, so
// every transform applies.
void RegressionCurve(benchmark::State& state) {
  struct CurveHost : SilentHost {
    int Kind = 0;
    bool EditCurve(CurveSettings& s) override {
      s.Choose(Kind);
      return true;
    }
  } host;
  host.Kind = static_cast<int>(state.range(1));
  Workbook& wb = SheetOf(static_cast<int>(state.range(0)));
  wb.SetCurrentCell(1, 1);
  for (auto _ : state) {
    if (RunAnalysis(cmd::RegressionCurve, wb, host) != Outcome::Reported) {
      state.SkipWithError("no report");
      break;
    }
    wb.Results.Clear();
  }
}

BENCHMARK(Descriptive)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(GrubbsSmirnov)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Thompson)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(RegressionLine)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChiSquare)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(RegressionCurve)->ArgsProduct({{0, 1}, {1, 3, 5, 6}})->Unit(benchmark::kMicrosecond);

}  // namespace
