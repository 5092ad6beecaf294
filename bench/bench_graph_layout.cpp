// What one drawing of each graph costs in the core: the scatter plot with each
// curve type over a full column, the histogram count and the group layouts.
#include <benchmark/benchmark.h>

#include <string>

#include "graphs/layout/GroupGraphLayout.h"
#include "graphs/layout/HistogramLayout.h"
#include "graphs/layout/ScatterLayout.h"
#include "model/Numbers.h"
#include "model/Workbook.h"

namespace {

using namespace dalvora;

Workbook& FullColumns() {
  static Workbook wb = [] {
    Workbook w;
    for (int r = 1; r <= Workbook::kLastRow; ++r) {
      w.Columns[1].SetText(r, Format("%d", r).c_str());
      w.Columns[2].SetText(r, Format("%.3f", 2.0 * r + (r % 7) * 0.5).c_str());
    }
    for (int c = 3; c <= 8; ++c)
      for (int r = 1; r <= 50; ++r) w.Columns[c].SetText(r, Format("%d", (r * c) % 17).c_str());
    return w;
  }();
  return wb;
}

void BM_PlanScatter(benchmark::State& state) {
  Workbook& wb = FullColumns();
  wb.View = ViewMode::Scatter;
  for (auto _ : state) {
    wb.Graphs.SetCurveType(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(PlanScatter(wb, 640, 480));
  }
}
BENCHMARK(BM_PlanScatter)->DenseRange(0, 6)->Arg(GraphState::kNoCurve);

void BM_CountHistogram(benchmark::State& state) {
  const Workbook& wb = FullColumns();
  for (auto _ : state) benchmark::DoNotOptimize(CountHistogram(wb, 2));
}
BENCHMARK(BM_CountHistogram);

void BM_GroupLayout(benchmark::State& state) {
  Workbook& wb = FullColumns();
  for (int c = 3; c <= 8; ++c) wb.GroupFlags[c] = 1;
  for (auto _ : state) {
    const GroupGraphLayout g = ComputeGroupLayout(wb, GroupGraphKind::OneFactor, 640, 480);
    benchmark::DoNotOptimize(DrawGroupGraph(g, wb, 640, 480));
  }
}
BENCHMARK(BM_GroupLayout);

}  // namespace
