// Finding the chart's plot frame in a 12-megapixel photo of a print: keystone, a turn, uneven
// light, blur and noise, as a phone takes it.
#include <benchmark/benchmark.h>

#include "import/frame_find.h"
#include "import/test_charts.h"

namespace {

const image_import::DecodedImage& Photo12Mp() {
  static const image_import::DecodedImage photo = [] {
    import_test::Sheet sheet(3000, 2200);
    import_test::ChartLook look;
    look.grid = true;
    look.frame_width = 4;
    import_test::DrawChart(sheet, 480, 320, 2760, 1800, look, 1);
    import_test::Camera camera = import_test::Tilted(sheet, 4000, 3000, 0.1, 3, 0.8);
    camera.light_falloff = 0.35;
    camera.blur = 2;
    camera.noise = 4;
    return import_test::Decoded(import_test::Photograph(sheet, camera));
  }();
  return photo;
}

void BM_FindChartFramePhoto12Mp(benchmark::State& state) {
  const image_import::DecodedImage& photo = Photo12Mp();
  for (auto _ : state) {
    const std::vector<image_import::Quad> frames = image_import::FindChartFrames(photo);
    if (frames.size() != 1) state.SkipWithError("the photo's one frame was not found");
    benchmark::DoNotOptimize(frames.data());
  }
}
BENCHMARK(BM_FindChartFramePhoto12Mp)->Unit(benchmark::kMillisecond);

}  // namespace
