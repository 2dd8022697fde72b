// The drawing layer's hot paths: text rows of menus and status lines, the crosshair that
// follows the mouse, and the save and restore behind every message box.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_machine.h"
#include "gfx/gfx.h"

namespace {

void BM_GTextRow80(benchmark::State& state) {
  bench::BenchMachine machine;
  const std::string row(80, 'M');
  for (auto _ : state) gfx::GText(30, 1, row, 0x0F00);
  state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_GTextRow80)->Unit(benchmark::kMicrosecond);

// One crosshair position: a full-width and a full-height XOR line, as each mouse move draws
// (and later erases) them.
void BM_XorCrosshair(benchmark::State& state) {
  bench::BenchMachine machine;
  constexpr int kXor3 = gfx::kXor << 8 | 3;
  for (auto _ : state) {
    gfx::GLine(0, 240, 639, 240, kXor3);
    gfx::GLine(320, 0, 320, 479, kXor3);
  }
}
BENCHMARK(BM_XorCrosshair)->Unit(benchmark::kMicrosecond);

// A message box area of 50 bytes by 80 lines saved off-screen and put back.
void BM_RegionSaveRestore(benchmark::State& state) {
  bench::BenchMachine machine;
  constexpr int kSaveSegment = 0xAB00;
  for (auto _ : state) {
    gfx::GRegionCopy(15, 200, 50, 80, kSaveSegment, 0);
    gfx::GRegionCopy(15, 200, 50, 80, kSaveSegment, -1);
  }
  state.SetBytesProcessed(state.iterations() * 2 * 50 * 80);
}
BENCHMARK(BM_RegionSaveRestore)->Unit(benchmark::kMicrosecond);

}  // namespace
