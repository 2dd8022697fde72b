// The window's costs on SDL's dummy video driver: presenting a changed picture, and a poll of
// an idle program whose picture stays as it is (which must present nothing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "bench_machine.h"
#include "digitise/calibration.h"
#include "digitise/points_table.h"
#include "front/sdl/sdl_display.h"
#include "front/window_host.h"
#include "front/window_panel.h"
#include "front/window_panel_watch.h"
#include "hw/mouse_driver.h"
#include "picture/grafmess.h"
#include "status/status.h"

namespace {

std::unique_ptr<front::WindowHost> OpenDummyWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<front::WindowHost> window;
  if (auto display = front::OpenSdlDisplay(error)) {
    window = front::WindowHost::Open(std::move(display),
                                     front::WindowSettings{2, false, "", 0, false, ""}, error);
  }
  if (!window) state.SkipWithError(error.c_str());
  return window;
}

void BM_WindowPresentChangedPicture(benchmark::State& state) {
  auto window = OpenDummyWindow(state);
  if (!window) return;
  bench::BenchMachine machine;
  picture::ShowPcxWithPalette(bench::kPicture);
  for (auto _ : state) window->ProgramStarting(machine.pc());  // presents at once
}
BENCHMARK(BM_WindowPresentChangedPicture)->Unit(benchmark::kMicrosecond);

// One poll of an idle program whose picture stays: it presents nothing. Real time is kept ahead
// of program time outside the timing, so that no poll waits for it.
void BM_WindowIdlePoll(benchmark::State& state) {
  auto window = OpenDummyWindow(state);
  if (!window) return;
  bench::BenchMachine machine;
  picture::ShowPcxWithPalette(bench::kPicture);
  for (int i = 0; i < 300; ++i) window->Poll(machine.pc());  // shown, and idle
  const int64_t presents = window->presents();
  int polls = 0;
  for (auto _ : state) {
    window->Poll(machine.pc());
    if (++polls % 10 == 0) {
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::milliseconds(11));
      state.ResumeTiming();
    }
  }
  state.counters["presents"] = static_cast<double>(window->presents() - presents);
}
BENCHMARK(BM_WindowIdlePoll)->Iterations(2000)->Unit(benchmark::kNanosecond);

// One update of the panel as the pointer moves: its content from the program's state (values
// through the calibration) and its drawing. With `state.range(0)`, while measuring runs, with
// TABELLE.TMP of 20 points read again through the DOS drive, as after a point was taken.
void BM_PanelUpdate(benchmark::State& state) {
  bench::BenchMachine machine;
  hw::Pc& pc = machine.pc();
  picture::ShowPcxWithPalette(bench::kPicture);
  digitise::CalibrationRecord& c = digitise::Calibration();
  c = {.OriginX = 100,
       .AbscissaX = 500,
       .OriginUp = 79,
       .OrdinateUp = 429,
       .RightValue = 10,
       .UpperValue = 100};
  const bool reread = state.range(0) != 0;
  if (reread) {
    digitise::PointsTable table;
    table.Create();
    for (int n = 1; n <= 20; ++n) table.Append(n, static_cast<float>(n) * 0.5f, 40.25f);
    table.Close();
    status::ProgramStatus& measuring = status::Writable();
    measuring.command = status::Command::kMeasure;
    measuring.table_begun = true;
  }
  front::PanelWatch watch;
  hw::Frame screen, panel;
  pc.Render(screen);
  int x = 0;
  for (auto _ : state) {
    pc.mouse().HostMove(100 + x, 200);
    x = (x + 1) % 400;
    front::DrawPanel(watch.Content(pc, reread), screen, panel);
    benchmark::DoNotOptimize(panel.rgb.data());
  }
  status::Writable().command = status::Command::kNone;
  status::Writable().table_begun = false;
  c = {};
}
BENCHMARK(BM_PanelUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
