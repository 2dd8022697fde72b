#include "import_readers.h"

#include "import/decoded_image.h"
#include "import/layout.h"
#include "import/read_image.h"
#include "import/resample.h"

namespace fuzzing {
namespace {

constexpr uint64_t kFuzzPixels = 1'000'000;
// The resampling's 640x480 pixels cost the same for any image; its edges matter most for
// pictures this thin.
constexpr int kThin = 3;

}  // namespace

void RunImportReaders(std::span<const uint8_t> file) {
  image_import::LimitPixels(kFuzzPixels);
  try {
    const image_import::DecodedImage image = image_import::DecodeImage(file, {1, 36});
    const image_import::Layout layout = image_import::LayoutWhole(image.width, image.height);
    if (image.width <= kThin || image.height <= kThin) {
      static_cast<void>(image_import::Resample(image, layout.picture_to_source));
    }
  } catch (const image_import::ImportFailure&) {
    // A refusal is the expected answer to most inputs.
  }
  image_import::LimitPixels(0);
}

}  // namespace fuzzing
