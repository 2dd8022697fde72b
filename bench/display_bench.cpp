// Showing a 640x480 16-colour picture from its file: the main loop does this after every
// command, so it decides how quickly the program answers.
#include <benchmark/benchmark.h>

#include "bench_machine.h"
#include "picture/grafmess.h"
#include "picture/scrtools.h"

namespace {

void BM_ShowPcxBuffered(benchmark::State& state) {
  bench::BenchMachine machine;
  for (auto _ : state) picture::ShowPcxBuffered(bench::kPicture);
}
BENCHMARK(BM_ShowPcxBuffered)->Unit(benchmark::kMillisecond);

void BM_ShowPcxWithPalette(benchmark::State& state) {
  bench::BenchMachine machine;
  for (auto _ : state) picture::ShowPcxWithPalette(bench::kPicture);
}
BENCHMARK(BM_ShowPcxWithPalette)->Unit(benchmark::kMillisecond);

}  // namespace
