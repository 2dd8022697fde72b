// The window's costs on SDL's dummy video driver: presenting a changed picture, and a poll of
// an idle program whose picture stays as it is (which must present nothing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "bench_machine.h"
#include "front/window_host.h"
#include "picture/grafmess.h"

namespace {

std::unique_ptr<front::WindowHost> OpenDummyWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  auto window = front::WindowHost::Open(front::WindowSettings{2, false, "", 0, false}, error);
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

}  // namespace
