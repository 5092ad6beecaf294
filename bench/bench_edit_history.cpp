// Undo history and recovery copies: the memory of 200 full-sheet steps, and
// the time a step, an undo and a recovery copy of a full sheet take.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unistd.h>

#include "io/CellClipboard.h"
#include "io/RecoveryStore.h"
#include "model/EditHistory.h"
#include "model/Host.h"
#include "model/Numbers.h"
#include "model/Workbook.h"
#include "support/CountingHeap.h"
#include "support/SilentHost.h"

namespace dalvora {
namespace {

// Every cell of the sheet, the label row and column included, with 19 bytes
// of text, different in every step: the most a step can hold.
std::string FullSheetText(int step) {
  std::string text;
  for (int r = 0; r <= Workbook::kLastRow; ++r)
    for (int c = 0; c <= Workbook::kLastCol; ++c) {
      text += Format("-%06d.%011d", step % 1000000, r * 31 + c);
      text += c == Workbook::kLastCol ? "\r\n" : "\t";
    }
  return text;
}

void PasteFullSheet(Workbook& wb, SilentHost& host, const std::string& text) {
  wb.SetCurrentCell(0, 0);
  PasteText(wb, host, text);
}

void BM_TwoHundredFullSheetPastes(benchmark::State& state) {
  SilentHost host;
  std::vector<std::string> texts;
  for (int i = 0; i < EditHistory::kMaxSteps + 10; ++i) texts.push_back(FullSheetText(i));
  for (auto _ : state) {
    auto wb = std::make_unique<Workbook>();
    const long long before = bench::g_live;
    for (const std::string& text : texts) PasteFullSheet(*wb, host, text);
    const long long after = bench::g_live;
    state.counters["steps"] = wb->History.StepCount();
    state.counters["history_MB"] = static_cast<double>(wb->History.MemoryBytes()) / (1 << 20);
    state.counters["heap_MB"] = static_cast<double>(after - before) / (1 << 20);
    int undone = 0;
    while (wb->History.Undo(*wb)) ++undone;
    state.counters["undone"] = undone;
  }
}
BENCHMARK(BM_TwoHundredFullSheetPastes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UndoRedoFullSheetPaste(benchmark::State& state) {
  SilentHost host;
  Workbook wb;
  PasteFullSheet(wb, host, FullSheetText(1));
  PasteFullSheet(wb, host, FullSheetText(2));
  for (auto _ : state) {
    wb.History.Undo(wb);
    wb.History.Redo(wb);
  }
}
BENCHMARK(BM_UndoRedoFullSheetPaste)->Unit(benchmark::kMicrosecond);

// One typed character on a full sheet: the snapshot and the comparison.
void BM_TypingStepOnAFullSheet(benchmark::State& state) {
  SilentHost host;
  Workbook wb;
  PasteFullSheet(wb, host, FullSheetText(1));
  int i = 0;
  for (auto _ : state) {
    wb.History.CloseTyping();
    wb.SetCurrentCell(1 + i % 30, 1 + (i / 30) % 300);
    ++i;
    EditScope edit(wb, EditKind::Typing);
    wb.Columns[wb.CurrentCol].RemoveLastChar(wb.CurrentRow);
  }
}
BENCHMARK(BM_TypingStepOnAFullSheet)->Unit(benchmark::kMicrosecond);

Workbook& FullWorkbook() {
  static Workbook* wb = [] {
    auto* w = new Workbook;
    SilentHost host;
    PasteFullSheet(*w, host, FullSheetText(3));
    while (w->Results.Length() < 9000) w->Results.Append("結果の行　t = 1.2345  p=0.1234\r\n");
    w->FileName = "/home/someone/data.dlv";
    w->Untitled = false;
    return w;
  }();
  return *wb;
}

void BM_RecoveryCopyBytesFullSheet(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RecoveryStore::CopyBytes(FullWorkbook()));
}
BENCHMARK(BM_RecoveryCopyBytesFullSheet)->Unit(benchmark::kMicrosecond);

// The whole write of a recovery copy, flushed to disk, into the folder the
// program would use (DALVORA_BENCH_DIR to measure another disk).
void BM_RecoveryCopyWriteFullSheet(benchmark::State& state) {
  const char* where = std::getenv("DALVORA_BENCH_DIR");
  const std::string folder = std::string(where ? where : "/tmp") + Format("/dalvora-bench-%d", getpid());
  RecoveryStore store(folder);
  std::string reason;
  for (auto _ : state)
    if (!store.Write(FullWorkbook(), reason)) state.SkipWithError(reason.c_str());
  store.Discard();
  state.counters["bytes"] = static_cast<double>(RecoveryStore::CopyBytes(FullWorkbook()).size());
}
BENCHMARK(BM_RecoveryCopyWriteFullSheet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dalvora
