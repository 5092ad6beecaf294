// Ranking a full workspace (1505 values, heavy ties) with the sorting
// workspace beside the plain scanning one it replaced.
#include <benchmark/benchmark.h>

#include <random>

#include "../tests/support/ScanningRanks.h"
#include "model/RankData.h"

namespace {

template <typename Workspace>
void Fill(Workspace& w) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> value(0, 200);  // about 7 values per tie group
  for (int s = 0; s < 1505; ++s) w.Set(value(gen) * 0.5, s);
}

template <typename Workspace>
double RankAll(const Workspace& w) {
  double sum = 0;
  for (int s = 0; s < 1505; ++s) sum += w.Rank(s);
  return sum + w.TiePowerSum(3);
}

void BM_SortingRankData(benchmark::State& state) {
  for (auto _ : state) {
    dalvora::RankData w;  // fresh each time: the sort is part of the cost
    Fill(w);
    benchmark::DoNotOptimize(RankAll(w));
  }
}
BENCHMARK(BM_SortingRankData)->Unit(benchmark::kMillisecond);

void BM_ScanningRankData(benchmark::State& state) {
  for (auto _ : state) {
    dalvora::test::ScanningRanks w;
    Fill(w);
    benchmark::DoNotOptimize(RankAll(w));
  }
}
BENCHMARK(BM_ScanningRankData)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
