// The colour change: the pass over all 307,200 pixels, column by column as the command reads
// them, and writing the changed screen back into a PCX file.
#include <benchmark/benchmark.h>

#include <utility>

#include "bench_machine.h"
#include "gfx/gfx.h"
#include "picture/grafmess.h"
#include "picture/pcx_writer.h"

namespace {

constexpr int kPaper = 15;
constexpr int kOther = 14;
constexpr int kAbsent = 2;  // the sample charts never use colour 2

int RecolourPass(int from, int to) {
  int changed = 0;
  gfx::GPointCacheReset();
  for (int x = 0; x < 640; ++x) {
    for (int y = 0; y < 480; ++y) {
      if (gfx::GPointCached(x, y) == from) {
        gfx::GPointWrite(to);
        ++changed;
      }
    }
  }
  gfx::GPointCacheReset();
  return changed;
}

// Argument 1: the paper colour changes (most pixels are written), back and forth.
// Argument 0: a colour the picture lacks (the pass only reads).
void BM_RecolourPass(benchmark::State& state) {
  bench::BenchMachine machine;
  picture::ShowPcxWithPalette(bench::kPicture);
  const bool writes = state.range(0) != 0;
  int from = writes ? kPaper : kAbsent;
  int to = writes ? kOther : 5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RecolourPass(from, to));
    if (writes) std::swap(from, to);
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_RecolourPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WritePcxFromScreen(benchmark::State& state) {
  bench::BenchMachine machine;
  picture::ShowPcxWithPalette(bench::kPicture);
  for (auto _ : state) {
    if (picture::WritePcxFromScreen("WRITTEN.PCX") != 0) {
      state.SkipWithError("WritePcxFromScreen failed");
      break;
    }
  }
}
BENCHMARK(BM_WritePcxFromScreen)->Unit(benchmark::kMillisecond);

}  // namespace
