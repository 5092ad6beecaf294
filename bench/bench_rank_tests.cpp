// The rank tests on the largest inputs a sheet allows, whole commands
// including the report: Kruskal-Wallis over 30 group columns with 1500
// heavily tied values, Mann-Whitney on two full columns, and the others.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/Host.h"
#include "model/Numbers.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"

namespace dalvora {
namespace {

class QuietHost : public Host {
 public:
  Answer Ask(std::string_view, std::string_view, Buttons) override { return Answer::Cancel; }
  bool ChooseFile(FileDialog, std::string&) override { return false; }
  bool EditOneWay(OneWaySettings&) override { return false; }
  bool EditTwoWayNoRep(CompareSettings&) override { return false; }
  bool EditTwoWayRep(CompareSettings&) override { return false; }
  bool EditCurve(CurveSettings&) override { return false; }
  bool EditRandom(RandomSettings&) override { return false; }
  bool EditControl(int&, const std::vector<int>&) override { return true; }
};

void Fill(Workbook& wb, int col, int rows, int distinct, int offset) {
  for (int r = 1; r <= rows; ++r)
    wb.Columns[col].SetText(r, Format("%d", (r * 7 + offset) % distinct).c_str());
}

void Run(benchmark::State& state, Workbook& wb, Outcome (*command)(Workbook&, Host&)) {
  QuietHost host;
  for (auto _ : state) {
    wb.Results.Clear();
    if (command(wb, host) != Outcome::Reported) state.SkipWithError("not reported");
    benchmark::DoNotOptimize(wb.Results.Length());
  }
}

void BM_KruskalWallis30Groups1500Values(benchmark::State& state) {
  auto wb = std::make_unique<Workbook>();
  for (int c = 1; c <= 30; ++c) {
    Fill(*wb, c, 50, 6, c);  // six distinct values in all: tie groups of about 250
    wb->GroupFlags[c] = 1;
  }
  Run(state, *wb, KruskalWallisTest);
}
BENCHMARK(BM_KruskalWallis30Groups1500Values)->Unit(benchmark::kMicrosecond);

void BM_MannWhitney300x300(benchmark::State& state) {
  auto wb = std::make_unique<Workbook>();
  Fill(*wb, 1, 300, 40, 0);
  Fill(*wb, 2, 300, 40, 3);
  Run(state, *wb, MannWhitneyTest);
}
BENCHMARK(BM_MannWhitney300x300)->Unit(benchmark::kMicrosecond);

void BM_Wilcoxon300(benchmark::State& state) {
  auto wb = std::make_unique<Workbook>();
  Fill(*wb, 1, 300, 40, 0);
  Fill(*wb, 2, 300, 40, 3);
  Run(state, *wb, WilcoxonTest);
}
BENCHMARK(BM_Wilcoxon300)->Unit(benchmark::kMicrosecond);

void BM_Friedman5x30(benchmark::State& state) {
  auto wb = std::make_unique<Workbook>();
  for (int c = 1; c <= 5; ++c) Fill(*wb, c, 30, 9, c);
  wb->SelEndCol = 5;
  wb->SelEndRow = 30;
  Run(state, *wb, FriedmanTest);
}
BENCHMARK(BM_Friedman5x30)->Unit(benchmark::kMicrosecond);

void BM_Kendall300(benchmark::State& state) {
  auto wb = std::make_unique<Workbook>();
  Fill(*wb, 1, 300, 40, 0);
  Fill(*wb, 2, 300, 40, 3);
  Run(state, *wb, KendallCorrelation);
}
BENCHMARK(BM_Kendall300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dalvora
