// Cost of Tukey's critical value past the tables and off their columns and
// rows, beside the table lookup, and of whole one-way analyses that need it.
#include <benchmark/benchmark.h>

#include <string>

#include "model/Host.h"
#include "model/Workbook.h"
#include "stats/OneWayAnova.h"
#include "stats/Probability.h"
#include "stats/StudentizedRange.h"

namespace {

using namespace dalvora;

void TableLookup(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TukeyCriticalValue(0.05, 8, static_cast<int>(state.range(0))));
}
BENCHMARK(TableLookup)->Arg(12);  // a table row: df 13 is computed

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

// Up to ten means, k and df where the tables hold no entry: k means, df.
void TukeyOffTheTables(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0)), df = static_cast<int>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(TukeyCriticalValue(0.05, k, df));
    benchmark::DoNotOptimize(TukeyCriticalValue(0.01, k, df));
  }
}
BENCHMARK(TukeyOffTheTables)
    ->Args({7, 10})
    ->Args({9, 1})
    ->Args({4, 11})
    ->Args({2, 37})
    ->Args({9, 150})
    ->Unit(benchmark::kMillisecond);

// The t point at df 1 to 3 is a bisection on the tail; at 4 the expansion.
void StudentTPointFewDf(benchmark::State& state) {
  const int df = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(StudentTUpperPoint(df, 0.01 / 45));
}
BENCHMARK(StudentTPointFewDf)->DenseRange(1, 4);

// groups columns of rows values each, all three methods ticked.
Workbook GroupsOf(int groups, int rows) {
  Workbook wb;
  for (int c = 1; c <= groups; ++c) {
    wb.GroupFlags[c] = 1;
    for (int r = 1; r <= rows; ++r) wb.Columns[c].SetText(r, std::to_string(c + r % 4).c_str());
  }
  return wb;
}

void OneWayThirtyGroupsAllMethods(benchmark::State& state) {
  const Workbook wb = GroupsOf(30, 10);
  OneWaySettings settings;
  settings.Compare = {1, 1, 1};
  for (auto _ : state) benchmark::DoNotOptimize(ComputeOneWay(GatherGroups(wb), settings));
}
BENCHMARK(OneWayThirtyGroupsAllMethods)->Unit(benchmark::kMillisecond);

// groups, rows: Tukey's df groups * (rows - 1) is 14, 36, 77, 150 and 3; the
// last one's Bonferroni point, at df 3, comes from the bisection.
void OneWayOffTheTablesAllMethods(benchmark::State& state) {
  const Workbook wb = GroupsOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  OneWaySettings settings;
  settings.Compare = {1, 1, 1};
  for (auto _ : state) benchmark::DoNotOptimize(ComputeOneWay(GatherGroups(wb), settings));
}
BENCHMARK(OneWayOffTheTablesAllMethods)
    ->Args({7, 3})
    ->Args({9, 5})
    ->Args({7, 12})
    ->Args({3, 51})
    ->Args({3, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
