/*
 * Keeps two process-wide limits on picture size and turns away dimensions that break the first.
 * WhiteImage runs CheckDimensions before it allocates; the second limit is only stored here, for
 * callers to read. A limit once set holds for later calls until it is set again.
 */
#include "import/decoded_image.h"

#include <climits>

#include "import/reduce.h"

namespace image_import {
namespace {

uint64_t g_pixel_limit = kMaxPixels;
uint64_t g_decoded_limit = kMaxDecodedPixels;

// The limit as a user reads it: 2^31 pixels, or the megapixels of a lower one.
std::string LimitText() {
  if (g_pixel_limit == kMaxPixels) return "2^31 pixels";
  return std::to_string(g_pixel_limit / 1'000'000) + " megapixels";
}

}  // namespace

void LimitPixels(uint64_t max_pixels) {
  g_pixel_limit = max_pixels == 0 ? kMaxPixels : max_pixels;
}

void LimitDecodedPixels(uint64_t max_pixels) {
  g_decoded_limit = max_pixels == 0 ? kMaxDecodedPixels : max_pixels;
}

uint64_t DecodedPixelLimit() {
  return g_decoded_limit;
}

void CheckDimensions(int64_t width, int64_t height, const std::string& too_large_hint) {
  if (width <= 0 || height <= 0) throw ImportFailure("the image has no pixels");
  // A product that wraps in 64 bits does no harm: it needs a side above INT_MAX, which is refused
  // by itself.
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > g_pixel_limit ||
      width > INT_MAX || height > INT_MAX) {
    throw ImportFailure("the image has " + std::to_string(width) + "x" + std::to_string(height) +
                        " pixels, more than " + LimitText() + too_large_hint);
  }
}

DecodedImage WhiteImage(int64_t width, int64_t height) {
  CheckDimensions(width, height);
  DecodedImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.source_width = width;
  image.source_height = height;
  // Widened before multiplying, since 50000x40000 pixels take 6,000,000,000 bytes, more than an
  // int holds.
  image.rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 255);
  return image;
}

}  // namespace image_import
