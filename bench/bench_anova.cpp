// Cost of Tukey's critical value past the tables, beside the table lookup,
// and of a whole one-way analysis that needs it.
#include <benchmark/benchmark.h>

#include <string>

#include "model/Host.h"
#include "model/Workbook.h"
#include "stats/OneWayAnova.h"
#include "stats/StudentizedRange.h"

namespace {

using namespace dalvora;

void TableLookup(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TukeyCriticalValue(0.05, 8, static_cast<int>(state.range(0))));
}
BENCHMARK(TableLookup)->Arg(13);

// k means, df degrees of freedom (0 = infinity).
void RangeDistributionPoint(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0)), df = static_cast<int>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(StudentizedRangeUpperPoint(0.01, k, df));
}
BENCHMARK(RangeDistributionPoint)
    ->Args({10, 10})
    ->Args({11, 22})
    ->Args({25, 2})
    ->Args({30, 60})
    ->Args({30, 0})
    ->Unit(benchmark::kMillisecond);

void OneWayThirtyGroupsAllMethods(benchmark::State& state) {
  Workbook wb;
  for (int c = 1; c <= 30; ++c) {
    wb.GroupFlags[c] = 1;
    for (int r = 1; r <= 10; ++r) wb.Columns[c].SetText(r, std::to_string(c + r % 4).c_str());
  }
  OneWaySettings settings;
  settings.Compare = {1, 1, 1};
  for (auto _ : state) benchmark::DoNotOptimize(ComputeOneWay(wb, settings));
}
BENCHMARK(OneWayThirtyGroupsAllMethods)->Unit(benchmark::kMillisecond);

}  // namespace
