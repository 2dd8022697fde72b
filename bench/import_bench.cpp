// The import end to end (read, decode, perspective, resampling, colours, PCX, put in place):
// a 12-megapixel JPEG photo with the plot area's corners, a 1600x1200 PNG scan and a
// 100-megapixel one whole. Beside the photo, the same warp and 16 colours by ImageMagick's
// convert, where it is installed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "import/image_files.h"
#include "import/import.h"
#include "support/temp_folder.h"

namespace {

// A chart-like picture: white paper, a grey grid every 5 % of its width, a dark curve.
import_test::RgbPicture ChartPicture(int width, int height) {
  import_test::RgbPicture picture{
      width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3, 250)};
  const int step = width / 20, line = std::max(1, width / 800);
  for (int x = step; x < width; x += step)
    picture.Fill(x, 0, std::min(width, x + line), height, 0xA0A8B0);
  for (int y = step; y < height; y += step)
    picture.Fill(0, y, width, std::min(height, y + line), 0xA0A8B0);
  for (int x = 0; x < width; ++x) {
    const int y = static_cast<int>(height * (0.8 - 0.6 * (1 - std::exp(-4.0 * x / width))));
    picture.Fill(x, y, x + 1, std::min(height, y + 3 * line), 0xB02020);
  }
  return picture;
}

class ImportBench {
 public:
  ImportBench() : folder_(test::MakeTempFolder("grafmess-import-bench-")) {}
  ~ImportBench() { std::filesystem::remove_all(folder_); }
  const std::filesystem::path& folder() const { return folder_; }

  void Run(benchmark::State& state, const std::filesystem::path& image,
           std::optional<std::array<double, 8>> corners) {
    hw::DosDrive drive(folder_);
    image_import::ImportRequest request;
    request.image = image;
    request.drive = &drive;
    request.corners = corners;
    if (!corners) request.corner_source = image_import::CornerSource::kWhole;
    request.output = "BENCH";
    for (auto _ : state) {
      image_import::ImportResult result = image_import::ImportImage(request);
      int error_number = 0;
      if (result.status != image_import::ImportStatus::kReady) {
        state.SkipWithError(result.reason.c_str());
      } else if (drive.Commit(result.picture, result.name, hw::Placement::kReplace, error_number) !=
                 hw::PutOutcome::kPut) {
        state.SkipWithError("the picture could not be put in place");
      }
    }
  }

 private:
  std::filesystem::path folder_;
};

void BM_ImportJpegPhoto12MpWithCorners(benchmark::State& state) {
  ImportBench bench;
  const auto photo = bench.folder() / "photo.jpg";
  // Drawing and encoding happen before Run enters the timed loop, so they don't count towards the
  // import.
  import_test::WriteJpegFile(photo, ChartPicture(4000, 3000), 90);
  // Four x, y pairs, clockwise from the upper left; no two opposite sides are parallel, so the
  // perspective step has real work.
  bench.Run(state, photo, std::array<double, 8>{420, 380, 3610, 300, 3700, 2650, 330, 2720});
}
BENCHMARK(BM_ImportJpegPhoto12MpWithCorners)->Unit(benchmark::kMillisecond);

void BM_ImportPngScan1600x1200(benchmark::State& state) {
  ImportBench bench;
  const auto scan = bench.folder() / "scan.png";
  import_test::WritePngFile(scan, ChartPicture(1600, 1200));
  bench.Run(state, scan, std::nullopt);
}
BENCHMARK(BM_ImportPngScan1600x1200)->Unit(benchmark::kMillisecond);

// 11547 x 8660: 100 megapixels, reduced on decoding by 3.
void BM_ImportPngScan100Mp(benchmark::State& state) {
  ImportBench bench;
  const auto scan = bench.folder() / "scan.png";
  import_test::WritePngFile(scan, ChartPicture(11547, 8660));
  bench.Run(state, scan, std::nullopt);
}
BENCHMARK(BM_ImportPngScan100Mp)->Unit(benchmark::kMillisecond)->Iterations(3);

// ImageMagick's perspective distortion of the photo's plot area onto the same rectangle the
// import makes (about its corners in the 640x480 picture), then 16 colours, as a PCX.
void BM_ConvertJpegPhoto12MpPerspectiveSixteenColours(benchmark::State& state) {
  if (std::system("command -v convert > /dev/null 2>&1") != 0) {
    state.SkipWithError("ImageMagick's convert is not installed");
    return;
  }
  ImportBench bench;
  const auto photo = bench.folder() / "photo.jpg";
  import_test::WriteJpegFile(photo, ChartPicture(4000, 3000), 90);
  const std::string command =
      "convert " + photo.string() +
      " -distort Perspective '420,380 53,40 3610,300 585,40 3700,2650 585,438 330,2720 53,438'"
      " -crop 640x480+0+0 +repage -colors 16 " +
      (bench.folder() / "out.pcx").string();
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
  }
}
BENCHMARK(BM_ConvertJpegPhoto12MpPerspectiveSixteenColours)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
