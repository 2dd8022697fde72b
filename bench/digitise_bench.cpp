// The digitising commands' heavy steps: the fill of an outline that covers the screen, the
// planimetry count of a full-screen box, and one crosshair move of the point picking.
#include <benchmark/benchmark.h>

#include "bench_machine.h"
#include "digitise/crosshair.h"
#include "digitise/planimetry.h"
#include "gfx/gfx.h"

namespace {

// Every pass repaints the whole screen: the fill stops at its own paint colour, so the two
// colours take turns.
void BM_FullScreenFloodFill(benchmark::State& state) {
  bench::BenchMachine machine;
  int paint = 2;
  for (auto _ : state) {
    gfx::FloodFill(320, 240, paint, 5);
    paint = paint == 2 ? 3 : 2;
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FullScreenFloodFill)->Unit(benchmark::kMillisecond);

void BM_PlanimetryCountFullScreen(benchmark::State& state) {
  bench::BenchMachine machine;
  gfx::GBox(0, 0, 639, 479, 2);
  digitise::Outline box;
  box.Add({0, 0});
  box.Add({639, 479});
  for (auto _ : state) benchmark::DoNotOptimize(digitise::InsideByColumn(box));
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_PlanimetryCountFullScreen)->Unit(benchmark::kMillisecond);

// A pass in which the mouse moved: both lines drawn at the new place and erased at the old.
void BM_CrosshairPass(benchmark::State& state) {
  bench::BenchMachine machine;
  digitise::CrosshairLines lines;
  int step = 0;
  for (auto _ : state) {
    step ^= 1;
    lines.MoveTo(300 + step, 200 + step);
  }
  lines.Remove();
}
BENCHMARK(BM_CrosshairPass)->Unit(benchmark::kMicrosecond);

}  // namespace
