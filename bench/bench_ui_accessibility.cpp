// What telling assistive technology costs the sheet: typing and moving with
// the keyboard, and scrolling, on a full sheet in a 1920 x 1080 frame, with
// accessibility off (as without a screen reader) and on, a listener reading
// the name of every object an event is about, as a screen reader does.
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <memory>
#include <string>

#include "model/Workbook.h"
#include "ui/BackWindow.h"
#include "ui/SDIDecFrame.h"
#include "ui/SheetWindow.h"
#include "ui/UiText.h"
#include "support/OffscreenApp.h"

namespace {

QApplication& App() { return dalvora::bench::OffscreenApp("bench_ui_accessibility"); }

int g_heard = 0;
void Listener(QAccessibleEvent* event) {
  if (QAccessibleInterface* iface = event->accessibleInterface()) g_heard += iface->text(QAccessible::Name).size();
}

void SetAccessibility(bool on) {
  QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
  QAccessible::installUpdateHandler(on ? Listener : nullptr);
}

std::unique_ptr<dalvora::SDIDecFrame> Frame() {
  App();
  auto frame = std::make_unique<dalvora::SDIDecFrame>();
  frame->resize(1920, 1080);
  frame->show();
  QApplication::processEvents();
  dalvora::Workbook& wb = frame->Back()->Book();
  for (int c = 0; c <= 30; ++c)
    for (int r = 0; r <= 300; ++r)
      wb.Columns[c].SetText(r, (c == 0 || r == 0) ? "label" : std::to_string(r * 1000 + c).c_str());
  wb.SetCurrentCell(2, 3);
  frame->Back()->setFocus();
  return frame;
}

void Key(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
}

// Types a number into a cell and goes on with Enter, down a column and back
// up with the arrows; each key repaints what it changed.
void Typing(benchmark::State& state) {
  auto frame = Frame();
  SetAccessibility(state.range(0) != 0);
  dalvora::BackWindow* back = frame->Back();
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      for (const char ch : {'4', '.', '2'}) Key(back, Qt::Key_4 + (ch - '4'), QString(QLatin1Char(ch)));
      Key(back, Qt::Key_Return);
      back->Sheet()->repaint();
    }
    for (int i = 0; i < 5; ++i) {
      Key(back, Qt::Key_Up);
      back->Sheet()->repaint();
    }
  }
  SetAccessibility(false);
}

// The arrow keys past the bottom of the window: every step scrolls.
void Scrolling(benchmark::State& state) {
  auto frame = Frame();
  SetAccessibility(state.range(0) != 0);
  dalvora::BackWindow* back = frame->Back();
  dalvora::Workbook& wb = back->Book();
  for (auto _ : state) {
    wb.SetCurrentCell(2, 1);
    wb.ScrollY = 0;
    for (int i = 0; i < 100; ++i) {
      Key(back, Qt::Key_Down);
      back->Sheet()->repaint();
    }
  }
  SetAccessibility(false);
}

// The keys alone, without painting: what the events add shows plainly here.
void KeysAlone(benchmark::State& state) {
  auto frame = Frame();
  SetAccessibility(state.range(0) != 0);
  dalvora::BackWindow* back = frame->Back();
  dalvora::Workbook& wb = back->Book();
  for (auto _ : state) {
    wb.SetCurrentCell(2, 1);
    wb.ScrollY = 0;
    for (int i = 0; i < 50; ++i) {
      Key(back, Qt::Key_5, QStringLiteral("5"));
      Key(back, Qt::Key_Down);
    }
  }
  SetAccessibility(false);
}

}  // namespace

BENCHMARK(KeysAlone)->ArgName("accessible")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Typing)->ArgName("accessible")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Scrolling)->ArgName("accessible")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
