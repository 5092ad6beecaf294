// A full repaint of the sheet filling a 1920 x 1080 frame, empty and with
// every visible cell holding text, under the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "model/Workbook.h"
#include "ui/BackWindow.h"
#include "ui/SheetWindow.h"
#include "ui/UiText.h"
#include "support/OffscreenApp.h"

namespace {

QApplication& App() { return dalvora::bench::OffscreenApp("bench_ui_sheet_repaint"); }

std::unique_ptr<dalvora::BackWindow> Window(bool filled) {
  App();
  auto back = std::make_unique<dalvora::BackWindow>();
  // The frame's client at 1920 x 1080 less menu, tool bar and status bar.
  back->resize(1920, 1080 - 80);
  back->show();
  QApplication::processEvents();
  dalvora::Workbook& wb = back->Book();
  if (filled)
    for (int c = 0; c <= 30; ++c)
      for (int r = 0; r <= 300; ++r)
        wb.Columns[c].SetText(r, (c == 0 || r == 0) ? "label" : std::to_string(r * 1000 + c).c_str());
  wb.SetCurrentCell(2, 3);
  wb.SetSelectionEnd(6, 20);
  return back;
}

void Repaint(benchmark::State& state, bool filled) {
  auto back = Window(filled);
  dalvora::SheetWindow* sheet = back->Sheet();
  for (auto _ : state) {
    sheet->repaint();
    benchmark::ClobberMemory();
  }
}

void PaintToImage(benchmark::State& state) {
  auto back = Window(true);
  dalvora::SheetWindow* sheet = back->Sheet();
  QImage image(sheet->ClientSize(), QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    sheet->PaintTo(painter, image.size());
  }
}

void BM_SheetRepaintEmpty(benchmark::State& state) { Repaint(state, false); }
void BM_SheetRepaintFull(benchmark::State& state) { Repaint(state, true); }
void BM_SheetPaintToImageFull(benchmark::State& state) { PaintToImage(state); }

}  // namespace

BENCHMARK(BM_SheetRepaintEmpty)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SheetRepaintFull)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SheetPaintToImageFull)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
