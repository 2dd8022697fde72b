// The X11 window's picture scaled into its backing image: what a changed screen costs before
// it goes to the server, at a whole scale and at one that is not.
#include <benchmark/benchmark.h>

#include <vector>

#include "front/x11/scale.h"

namespace {

void BM_ScaleInto(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = w * 3 / 4;
  hw::Frame frame{640, 480, std::vector<uint32_t>(640 * 480)};
  for (size_t i = 0; i < frame.rgb.size(); ++i)
    frame.rgb[i] = static_cast<uint32_t>(i * 2654435761u);
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  const front::x11::PixelBuffer target{pixels.data(), w, h, w};
  for (auto _ : state) {
    front::x11::ScaleInto(frame, {0, 0, w, h}, target, 0);
    benchmark::DoNotOptimize(pixels.data());
  }
}
// Twice, three times, and one and a half times 640x480.
BENCHMARK(BM_ScaleInto)->Arg(1280)->Arg(1920)->Arg(960)->Unit(benchmark::kMicrosecond);

}  // namespace
