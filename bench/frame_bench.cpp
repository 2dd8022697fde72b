// Presenting one frame: every poll of the window front end may turn the planes into pixels.
#include <benchmark/benchmark.h>

#include "bench_machine.h"
#include "picture/grafmess.h"

namespace {

void BM_RenderFrame(benchmark::State& state) {
  bench::BenchMachine machine;
  picture::ShowPcxWithPalette(bench::kPicture);
  hw::Frame frame;
  for (auto _ : state) {
    machine.pc().Render(frame);
    benchmark::DoNotOptimize(frame.rgb.data());
  }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
