#include "import_readers.h"

#include <poppler-document.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "import/decoded_image.h"
#include "import/frame_find.h"
#include "import/layout.h"
#include "import/read_image.h"
#include "import/readers.h"
#include "import/resample.h"

namespace fuzzing {
namespace {

// Every reader's loops over rows, strips, tiles and blocks already run in full at this size;
// larger claims only cost more per input, and are refused here by the same check as at 100
// megapixels.
constexpr uint64_t kFuzzPixels = 1 << 16;
// Below the seeds' 24x18, so that they and most inputs are decoded reduced and every reader's
// reducing path runs; pictures this small still take the unreduced path.
constexpr uint64_t kFuzzDecodedPixels = 1 << 8;
// The resampling's 640x480 pixels cost the same for any image; its edges matter most for
// pictures this thin.
constexpr int kThin = 3;
// A page's rendering at a low resolution: its drawing runs the same at any.
constexpr double kFuzzDpi = 36;

// poppler sets up its global parameters (its encodings and font tables) with the first open
// document and drops them with the last: every input would pay for the set-up, more than for
// reading the file. One small page kept open for the process keeps them.
void KeepPopplerSetUp() {
  static const char kPage[] =
      "%PDF-1.4\n"
      "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
      "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
      "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] >> endobj\n"
      "trailer << /Root 1 0 R >>\n"
      "%%EOF\n";
  static const std::unique_ptr<poppler::document> kept(
      poppler::document::load_from_raw_data(kPage, sizeof kPage - 1));
  if (!kept) std::abort();
}

// Whether a picture of this size is resampled for the first time. Where the resampling reads
// and what it computes follow from the size alone (the layout is the whole image's); the
// pixels' values only go into sums, so a second picture of the same size takes the same path.
bool FirstOfItsSize(int width, int height) {
  static std::set<std::pair<int, int>> seen;
  return seen.emplace(width, height).second;
}

image_import::DecodedImage Decode(std::span<const uint8_t> file, std::string_view format) {
  using namespace image_import;
  if (format.empty()) return DecodeImage(file, {1, kFuzzDpi});
  if (format == "png") return ReadPng(file);
  if (format == "jpg") return ReadJpeg(file);
  if (format == "tif") return ReadTiff(file);
  if (format == "bmp") return ReadBmp(file);
  if (format == "gif") return ReadGif(file);
  if (format == "webp") return ReadWebp(file);
  if (format == "pdf") return ReadPdfPage(file, 1, kFuzzDpi);
  if (format == "pcx") return ReadPcx(file);
  std::abort();
}

}  // namespace

bool RunImportReaders(std::span<const uint8_t> file, std::string_view format) {
  KeepPopplerSetUp();
  image_import::LimitPixels(kFuzzPixels);
  image_import::LimitDecodedPixels(kFuzzDecodedPixels);
  bool decoded = false;
  try {
    const image_import::DecodedImage image = Decode(file, format);
    decoded = true;
    static_cast<void>(image_import::FindChartFrames(image));
    const image_import::Layout layout = image_import::LayoutWhole(image.width, image.height);
    if ((image.width <= kThin || image.height <= kThin) &&
        FirstOfItsSize(image.width, image.height)) {
      static_cast<void>(image_import::Resample(image, layout.picture_to_source));
    }
  } catch (const image_import::ImportFailure&) {
    // A refusal is the expected answer to most inputs.
  }
  image_import::LimitPixels(0);
  image_import::LimitDecodedPixels(0);
  return decoded;
}

}  // namespace fuzzing
