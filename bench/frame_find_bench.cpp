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

// A page scanned at 300 dpi, text round a small chart; and graph paper, whose every four lines
// make a box. `frames`: how many are to be found (0: any number).
void FindInSheet(benchmark::State& state, const import_test::Sheet& sheet, size_t frames) {
  import_test::Camera camera = import_test::Tilted(sheet, sheet.width, sheet.height, 0, 0.5, 1);
  camera.noise = 2;
  const image_import::DecodedImage scan =
      import_test::Decoded(import_test::Photograph(sheet, camera));
  for (auto _ : state) {
    const std::vector<image_import::Quad> found = image_import::FindChartFrames(scan);
    if (frames != 0 && found.size() != frames) state.SkipWithError("not the frames drawn");
    state.counters["frames"] = static_cast<double>(found.size());
    benchmark::DoNotOptimize(found.data());
  }
}

void BM_FindChartFramePage300Dpi(benchmark::State& state) {
  import_test::Sheet sheet(2480, 3508);
  import_test::DrawText(sheet, 240, 300, 2240, 1300, 1);
  import_test::DrawChart(sheet, 940, 1550, 1640, 2050, {}, 2);
  import_test::DrawText(sheet, 240, 2300, 2240, 3300, 3);
  FindInSheet(state, sheet, 1);
}
BENCHMARK(BM_FindChartFramePage300Dpi)->Unit(benchmark::kMillisecond);

void BM_FindChartFrameGraphPaper(benchmark::State& state) {
  import_test::Sheet sheet(2480, 3508);
  for (int i = 0; i <= 240; ++i) {
    const double x = 40 + i * 10.0, y = 40 + i * 14.0;
    sheet.Stroke({x, 40}, {x, 3400}, i % 10 == 0 ? 2.5 : 1, 0.5f);
    if (y <= 3400) sheet.Stroke({40, y}, {2440, y}, i % 10 == 0 ? 2.5 : 1, 0.5f);
  }
  FindInSheet(state, sheet, 0);
}
BENCHMARK(BM_FindChartFrameGraphPaper)->Unit(benchmark::kMillisecond);

}  // namespace
