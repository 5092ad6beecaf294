// The adjusted comparisons at the sizes a sheet allows, from the groups'
// numbers to the written section: Dunnett with 9 treatments at 20 df (all
// sizes different, so no two correlations share a factor), Games-Howell after
// Welch's test over 30 groups (435 pairs, each at its own fractional df),
// Steel-Dwass over 30 groups and Steel with 29 treatments; and the whole
// one-way analysis with Dunnett (10 groups of 3: 9 treatments at 20 df) and
// with Games-Howell over 30 groups, from the sheet to the report.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/Host.h"
#include "model/Numbers.h"
#include "model/ResultText.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"
#include "stats/AdjustedComparison.h"
#include "stats/RankComparison.h"
#include "stats/StudentizedRange.h"

namespace dalvora {
namespace {

std::vector<GroupValues> ManyGroups(int count, int size) {
  std::vector<GroupValues> groups;
  for (int c = 0; c < count; ++c) {
    GroupValues g{c + 1, "", {}};
    // Spreads that differ from group to group, and a few ties.
    for (int i = 0; i < size; ++i) g.Values.push_back(c * 0.4 + std::round((i % 7) * (1 + c % 5) * 10) / 10);
    groups.push_back(g);
  }
  return groups;
}

void BM_Dunnett9TreatmentsDf20(benchmark::State& state) {
  // A control of 4 and treatments of 3 to 11 values: nine different
  // correlations, the slowest case.
  std::vector<MeanOf> groups = {{1, 10, 4}};
  for (int i = 1; i < 10; ++i) groups.push_back({i + 1, 10 + 0.7 * i * (i % 3), 2 + i});
  for (auto _ : state) {
    ResultText out;
    WriteDunnett(out, CompareDunnett(groups, 0, 20, 2.5));
    benchmark::DoNotOptimize(out.Length());
  }
}
BENCHMARK(BM_Dunnett9TreatmentsDf20)->Unit(benchmark::kMillisecond);

void BM_GamesHowell30Groups(benchmark::State& state) {
  const std::vector<GroupValues> groups = ManyGroups(30, 10);
  for (auto _ : state) {
    std::vector<GroupSummary> summaries;
    for (const GroupValues& g : groups) summaries.push_back(Summarize(g));
    ResultText out;
    const GamesHowellSection s = CompareGamesHowell(summaries);
    if (s.Outcome != GamesHowellOutcome::Compared) state.SkipWithError("no pairs compared");
    WriteGamesHowell(out, s);
    benchmark::DoNotOptimize(out.Length());
  }
}
BENCHMARK(BM_GamesHowell30Groups)->Unit(benchmark::kMillisecond);

// The studentized range's series for a number of means it has not met yet:
// what the first Games-Howell section of a run adds. Nine k in turn, one
// more than the cache keeps, so every call builds.
void BM_RangeSeriesFirstUse(benchmark::State& state) {
  int k = 22;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StudentizedRangeUpperTailFractional(4.0, k, 17.5));
    k = k == 30 ? 22 : k + 1;
  }
}
BENCHMARK(BM_RangeSeriesFirstUse)->Unit(benchmark::kMillisecond);

void BM_SteelDwass30Groups(benchmark::State& state) {
  const std::vector<GroupValues> groups = ManyGroups(30, 50);
  for (auto _ : state) {
    ResultText out;
    WriteSteelDwass(out, ComputeSteelDwass(groups));
    benchmark::DoNotOptimize(out.Length());
  }
}
BENCHMARK(BM_SteelDwass30Groups)->Unit(benchmark::kMillisecond);

void BM_Steel29Treatments(benchmark::State& state) {
  std::vector<GroupValues> groups = ManyGroups(30, 50);
  for (int c = 0; c < 30; ++c) groups[c].Values.resize(20 + c);  // every size different
  for (auto _ : state) {
    ResultText out;
    WriteSteel(out, ComputeSteel(groups, 3));
    benchmark::DoNotOptimize(out.Length());
  }
}
BENCHMARK(BM_Steel29Treatments)->Unit(benchmark::kMillisecond);

// Answers the one-way dialog with the given ticks; the save question is never asked.
class TickingHost : public Host {
 public:
  explicit TickingHost(OneWaySettings ticks) : ticks_(ticks) {}
  Answer Ask(std::string_view, std::string_view, Buttons) override { return Answer::Cancel; }
  bool ChooseFile(FileDialog, std::string&) override { return false; }
  bool EditOneWay(OneWaySettings& s) override { return s = ticks_, true; }
  bool EditTwoWayNoRep(CompareSettings&) override { return false; }
  bool EditTwoWayRep(CompareSettings&) override { return false; }
  bool EditCurve(CurveSettings&) override { return false; }
  bool EditRandom(RandomSettings&) override { return false; }
  bool EditControl(int&, const std::vector<int>&) override { return true; }

 private:
  OneWaySettings ticks_;
};

// `section` must be in the report: the F or Welch's test has to let it through.
void RunOneWay(benchmark::State& state, int groups, int size, OneWaySettings ticks, const char* section) {
  auto wb = std::make_unique<Workbook>();
  for (const GroupValues& g : ManyGroups(groups, size)) {
    // Means three units apart, so that the analysis finds its differences.
    for (int r = 1; r <= size; ++r)
      wb->Columns[g.Col].SetText(r, Format("%.1f", g.Values[r - 1] + 3 * g.Col).c_str());
    wb->GroupFlags[g.Col] = 1;
  }
  TickingHost host(ticks);
  for (auto _ : state) {
    wb->Results.Clear();
    if (OneWayAnova(*wb, host) != Outcome::Reported) state.SkipWithError("not reported");
    benchmark::DoNotOptimize(wb->Results.Length());
  }
  if (std::string(wb->Results.View()).find(section) == std::string::npos) state.SkipWithError("no section");
}

void BM_OneWayWithDunnett9TreatmentsDf20(benchmark::State& state) {
  OneWaySettings ticks;
  ticks.Dunnett = 1;
  ticks.Control = 4;
  RunOneWay(state, 10, 3, ticks, "[Dunnett");
}
BENCHMARK(BM_OneWayWithDunnett9TreatmentsDf20)->Unit(benchmark::kMillisecond);

void BM_OneWayWithGamesHowell30Groups(benchmark::State& state) {
  OneWaySettings ticks;
  ticks.GamesHowell = 1;
  RunOneWay(state, 30, 8, ticks, "t=");
}
BENCHMARK(BM_OneWayWithGamesHowell30Groups)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dalvora
