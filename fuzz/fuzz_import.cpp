// Arbitrary bytes as an image file through the import's readers (told apart by their first
// bytes) and the layout. Pictures are kept to a megapixel so that each run stays fast (the
// 100-megapixel limit is the tests' job); the resampling, whose 640x480 pixels cost the same
// for any image, runs only for the thin shapes where its edges matter most.
#include <cstddef>
#include <cstdint>
#include <span>

#include "import/decoded_image.h"
#include "import/layout.h"
#include "import/read_image.h"
#include "import/resample.h"

namespace {

constexpr uint64_t kFuzzPixels = 1'000'000;
constexpr int kThin = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  import::LimitPixels(kFuzzPixels);
  try {
    const import::DecodedImage image =
        import::DecodeImage(std::span<const uint8_t>(data, size), {1, 36});
    const import::Layout layout = import::LayoutWhole(image.width, image.height);
    if (image.width <= kThin || image.height <= kThin) {
      static_cast<void>(import::Resample(image, layout.picture_to_source));
    }
  } catch (const import::ImportFailure&) {
    // A refusal is the expected answer to most inputs.
  }
  return 0;
}
