// What forming the sums of squares about the mean (two passes over values
// less their first) costs on a full sheet: 30 groups of 300 values, the
// whole one-way analysis with all three comparisons, both designs, beside
// the sums alone in both forms. The first argument picks the design
// (0 factorial, 1 repeated measures), the second the data (0 values such as
// 12.7, 1 values such as 1000012.7). The analyses form the centred sums
// first and decide from them; well-conditioned data (the first sheet) then
// take the one-pass sums as well, the others (the second) keep the centred
// ones. The table alone also runs with the centred sums insisted on (third
// argument 1), to show what the decision and the second form cost.
#include <benchmark/benchmark.h>

#include <string>

#include "model/CentredSums.h"
#include "model/Workbook.h"
#include "stats/OneWayAnova.h"
#include "stats/TwoWayAnova.h"

namespace {

using namespace dalvora;

// 30 columns of 300 values such as 12.7 (ordinary) or 1000012.7 (large
// common digits, a small scatter), group means apart.
Workbook MakeSheet(const std::string& lead) {
  Workbook w;
  for (int c = 1; c <= 30; ++c) {
    w.GroupFlags[c] = 1;
    for (int r = 1; r <= 300; ++r)
      w.Columns[c].SetText(r, (lead + std::to_string(10 + c % 7) + "." + std::to_string((r * 7 + c) % 10)).c_str());
  }
  return w;
}

const Workbook& FullSheet(int64_t large) {
  static const Workbook ordinary = MakeSheet(""), shared = MakeSheet("10000");
  return large ? shared : ordinary;
}

void OneWayFullSheetAllComparisons(benchmark::State& state) {
  const Workbook& wb = FullSheet(state.range(1));
  OneWaySettings settings;
  settings.Factorial = state.range(0) == 0 ? 1 : 0;
  settings.Repeated = state.range(0) == 0 ? 0 : 1;
  settings.Compare = {1, 1, 1};
  for (auto _ : state) benchmark::DoNotOptimize(ComputeOneWay(GatherGroups(wb), settings));
}
BENCHMARK(OneWayFullSheetAllComparisons)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void OneWayFullSheetTableOnly(benchmark::State& state) {
  const Workbook& wb = FullSheet(state.range(1));
  OneWaySettings settings;
  settings.Factorial = state.range(0) == 0 ? 1 : 0;
  settings.Repeated = state.range(0) == 0 ? 0 : 1;
  const SumsForm form = state.range(2) == 0 ? SumsForm::Chosen : SumsForm::Centred;
  for (auto _ : state) benchmark::DoNotOptimize(ComputeOneWay(GatherGroups(wb), settings, form));
}
BENCHMARK(OneWayFullSheetTableOnly)->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

void TwoWayFullSheetWithoutRepetitionAllComparisons(benchmark::State& state) {
  Workbook wb = FullSheet(state.range(0));
  wb.SetCurrentCell(1, 1);
  wb.SetSelectionEnd(30, 300);
  for (auto _ : state) benchmark::DoNotOptimize(ComputeNoRep(GatherSelection(wb), CompareSettings{1, 1, 1}));
}
BENCHMARK(TwoWayFullSheetWithoutRepetitionAllComparisons)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The sums of all 30 columns about their means, as the analyses form them
// first (and keep on data whose spread is tiny beside their size).
void ColumnSquaresAboutTheMean(benchmark::State& state) {
  const Workbook& wb = FullSheet(state.range(1));
  for (auto _ : state) {
    double s = 0;
    for (int c = 1; c <= 30; ++c) s += wb.ColumnCentred(c).Squares;
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(ColumnSquaresAboutTheMean)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);

// The same by the one-pass form S2 - S1 * S1 / n, which well-conditioned
// data keep.
void ColumnSquaresOnePass(benchmark::State& state) {
  const Workbook& wb = FullSheet(state.range(1));
  for (auto _ : state) {
    double s = 0;
    for (int c = 1; c <= 30; ++c) {
      const double s1 = wb.ColumnSum(c), s2 = wb.ColumnPowerSum(c, 2);
      s += s2 - s1 * s1 / wb.ColumnCount(c);
    }
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(ColumnSquaresOnePass)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
