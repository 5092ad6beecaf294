// Paste and import of very large texts: refused or done quickly, with the heap
// they need beyond the input shown as a multiple of its size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "io/CellClipboard.h"
#include "io/DataFile.h"
#include "io/TextImport.h"
#include "model/Cp932.h"
#include "model/Host.h"
#include "model/Workbook.h"
#include "support/CountingHeap.h"
#include "support/SilentHost.h"

namespace dalvora {
namespace {

constexpr size_t k100MB = size_t{100} << 20;

const std::string& ManyLines() {  // 50 million lines "1\n"
  static const std::string text = [] {
    std::string s;
    s.reserve(k100MB);
    while (s.size() < k100MB) s += "1\n";
    return s;
  }();
  return text;
}
const std::string& OneLine() {  // one field of 100 MB of digits
  static const std::string text(k100MB, '7');
  return text;
}
const std::string& OneLineOfFields() {  // one line, "1\t" fifty million times
  static const std::string text = [] {
    std::string s;
    s.reserve(k100MB);
    while (s.size() < k100MB) s += "1\t";
    return s;
  }();
  return text;
}
const std::string& OneLineUtf8() {  // a 100 MB UTF-8 label: "あ" over and over
  static const std::string text = [] {
    std::string s;
    s.reserve(k100MB);
    while (s.size() < k100MB) s += "あ";
    return s;
  }();
  return text;
}

template <typename Run>
void Measure(benchmark::State& state, const std::string& input, Run run) {
  auto wb = std::make_unique<Workbook>();
  SilentHost host;
  long long extra = 0;
  for (auto _ : state) {
    bench::g_peak = bench::g_live.load();
    const long long before = bench::g_live.load();
    benchmark::DoNotOptimize(run(*wb, host, input));
    extra = std::max(extra, bench::g_peak.load() - before);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.counters["heap_x_input"] = static_cast<double>(extra) / static_cast<double>(input.size());
}

bool Paste(Workbook& wb, Host& host, const std::string& text) { return PasteText(wb, host, text); }
bool Import(Workbook& wb, Host& host, const std::string& text) { return ImportTextBytes(wb, host, text); }
// The system clipboard's text is Unicode: converting all of it first, then
// pasting, against pasting the UTF-8 and converting only what the cells keep.
bool ConvertThenPaste(Workbook& wb, Host& host, const std::string& utf8) {
  return PasteText(wb, host, Utf8ToCp932(utf8));
}
bool PasteUtf8(Workbook& wb, Host& host, const std::string& utf8) { return PasteUtf8Text(wb, host, utf8); }

void BM_PasteManyLines100MB(benchmark::State& s) { Measure(s, ManyLines(), Paste); }
void BM_PasteOneLine100MB(benchmark::State& s) { Measure(s, OneLine(), Paste); }
void BM_PasteOneLineOfFields100MB(benchmark::State& s) { Measure(s, OneLineOfFields(), Paste); }
void BM_ConvertThenPasteUtf8OneLine100MB(benchmark::State& s) { Measure(s, OneLineUtf8(), ConvertThenPaste); }
void BM_PasteUtf8OneLine100MB(benchmark::State& s) { Measure(s, OneLineUtf8(), PasteUtf8); }
void BM_PasteUtf8ManyLines100MB(benchmark::State& s) { Measure(s, ManyLines(), PasteUtf8); }
void BM_ImportManyLines100MB(benchmark::State& s) { Measure(s, ManyLines(), Import); }
void BM_ImportOneLine100MB(benchmark::State& s) { Measure(s, OneLine(), Import); }
void BM_ImportOneLineOfFields100MB(benchmark::State& s) { Measure(s, OneLineOfFields(), Import); }
void BM_ImportUtf8OneLine100MB(benchmark::State& s) { Measure(s, OneLineUtf8(), Import); }

#define BIG(name) BENCHMARK(name)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)
BIG(BM_PasteManyLines100MB);
BIG(BM_PasteOneLine100MB);
BIG(BM_PasteOneLineOfFields100MB);
BIG(BM_ConvertThenPasteUtf8OneLine100MB);
BIG(BM_PasteUtf8OneLine100MB);
BIG(BM_PasteUtf8ManyLines100MB);
BIG(BM_ImportManyLines100MB);
BIG(BM_ImportOneLine100MB);
BIG(BM_ImportOneLineOfFields100MB);
BIG(BM_ImportUtf8OneLine100MB);

// A full sheet: every cell of 31 columns by 301 rows holds 19 bytes.
std::unique_ptr<Workbook> FullSheet() {
  auto wb = std::make_unique<Workbook>();
  for (StatData& column : wb->Columns)
    for (int r = 0; r <= StatData::kLastRow; ++r) column.SetText(r, "1234567890.12345678");
  return wb;
}

void BM_DataFileBytesFullSheet(benchmark::State& state) {
  auto wb = FullSheet();
  for (auto _ : state) benchmark::DoNotOptimize(DataFileBytes(*wb));
}
BENCHMARK(BM_DataFileBytesFullSheet)->Unit(benchmark::kMicrosecond);

void BM_ReadDataFileFullSheet(benchmark::State& state) {
  const std::string bytes = DataFileBytes(*FullSheet());
  auto wb = std::make_unique<Workbook>();
  SilentHost host;
  for (auto _ : state) benchmark::DoNotOptimize(ReadDataFileBytes(*wb, host, bytes, "full.dlv"));
}
BENCHMARK(BM_ReadDataFileFullSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dalvora
