// What --json adds to a report run: the analysis with its report, beside the
// same run that also makes the whole JSON document (data, numbers, report)
// and writes it as text. Three sizes: the plant growth groups (30 values),
// the tooth growth grid (60) and five full group columns (1500 values); and
// the plant growth groups again with every optional section on (Holm,
// Dunnett, Games-Howell, the effect sizes and the assumption checks).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "io/DataFile.h"
#include "model/CommandTable.h"
#include "model/Cp932.h"
#include "model/Host.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"
#include "stats/ReportJson.h"
#include "support/SilentHost.h"

namespace {

using namespace dalvora;

// Takes every option dialog as it stands, as the batch runner does.
class AcceptingHost : public SilentHost {
 public:
  bool EditOneWay(OneWaySettings&) override { return true; }
  bool EditTwoWayRep(CompareSettings&) override { return true; }
};

std::unique_ptr<Workbook> Book(int which) {
  auto wb = std::make_unique<Workbook>();
  AcceptingHost host;
  if (which == 0) LoadFile(*wb, host, DALVORA_SOURCE_DIR "/examples/plantgrowth.dlv");
  if (which == 1) LoadFile(*wb, host, DALVORA_SOURCE_DIR "/examples/toothgrowth.dlv");
  if (which == 2) {
    for (int c = 1; c <= 5; ++c) {
      wb->GroupFlags[c] = 1;
      for (int r = 1; r <= 300; ++r) wb->Columns[c].SetText(r, std::to_string((r * 37 + c * 11) % 101 + c * 0.25).c_str());
    }
  }
  wb->Options.OneWay.Compare.Tukey = 1;
  wb->Options.TwoWayRep.Tukey = 1;
  if (which == 3) {
    LoadFile(*wb, host, DALVORA_SOURCE_DIR "/examples/plantgrowth.dlv");
    wb->Options.OneWay.Compare.Holm = 1;
    wb->Options.OneWay.Dunnett = 1;
    wb->Options.OneWay.GamesHowell = 1;
    wb->Options.Extras = ReportExtras{true, true};
  }
  return wb;
}

int Command(int which) { return which == 1 ? cmd::TwoWayRep : cmd::OneWayAnova; }

void Report(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  auto wb = Book(which);
  AcceptingHost host;
  for (auto _ : state) {
    wb->Results.Clear();  // no save offer for the last run's report
    if (RunAnalysis(Command(which), *wb, host) != Outcome::Reported) state.SkipWithError("not reported");
    benchmark::DoNotOptimize(Cp932ToUtf8(wb->Results.View()));
  }
}
BENCHMARK(Report)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void ReportWithJson(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  auto wb = Book(which);
  AcceptingHost host;
  for (auto _ : state) {
    wb->Results.Clear();  // no save offer for the last run's report
    if (RunAnalysis(Command(which), *wb, host) != Outcome::Reported) state.SkipWithError("not reported");
    benchmark::DoNotOptimize(Cp932ToUtf8(wb->Results.View()));
    benchmark::DoNotOptimize(ReportDocument(*wb).Dump(2));
  }
}
BENCHMARK(ReportWithJson)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The document alone, from the record of one run: what --json adds.
void JsonDocumentAlone(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  auto wb = Book(which);
  AcceptingHost host;
  if (RunAnalysis(Command(which), *wb, host) != Outcome::Reported) state.SkipWithError("not reported");
  for (auto _ : state) benchmark::DoNotOptimize(ReportDocument(*wb).Dump(2));
}
BENCHMARK(JsonDocumentAlone)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
