// A decoded picture as every reader hands it on: 8-bit RGB, rows from the top, alpha and
// 16-bit samples already flattened on white.
#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace image_import {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes
  // A large image is decoded reduced: each decoded pixel stands for factor x factor pixels of
  // the image, whose own size is source_width x source_height. With both origins at their
  // top-left edges, image x = origin_x + (decoded x) * factor; origin_x is 0 unless the picture
  // was turned or mirrored, which can put the last, partial block first (then it is negative).
  int factor = 1;
  int64_t source_width = 0, source_height = 0;
  int64_t origin_x = 0, origin_y = 0;

  uint8_t* Row(int y) { return rgb.data() + static_cast<size_t>(y) * width * 3; }
  const uint8_t* Row(int y) const { return rgb.data() + static_cast<size_t>(y) * width * 3; }
};

// Why an image cannot be used; the message is the reason a user reads after the file name.
class ImportFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Pictures larger than this are refused before their pixels are decoded, so a small file that
// claims huge dimensions (a decompression bomb) costs nothing. Below it, a picture's cost in
// memory is bounded by the reduced decoding, not by its size.
inline constexpr uint64_t kMaxPixels = uint64_t{1} << 31;

// Throws unless width x height is a picture we take: at least one pixel, at most kMaxPixels
// (or the lower limit set below). `too_large_hint` ends the message of a picture too large.
void CheckDimensions(int64_t width, int64_t height, const std::string& too_large_hint = "");

// The widest row a reader that holds whole rows takes (a long chart-recorder strip is far
// narrower across, and rows this wide already cost tens of megabytes).
inline constexpr uint32_t kMaxRowPixels = uint32_t{1} << 22;

// A lower limit for runs that must stay small and fast (fuzzing); 0 restores kMaxPixels.
void LimitPixels(uint64_t max_pixels);
// The most pixels a decoded picture has before the readers reduce it, lowered likewise so that
// small images take the reducing paths; 0 restores the import's own bound.
void LimitDecodedPixels(uint64_t max_pixels);
uint64_t DecodedPixelLimit();

// A fresh white picture of the given size (checked first), decoded as it is (factor 1).
DecodedImage WhiteImage(int64_t width, int64_t height);

// One RGBA sample flattened on white.
inline uint8_t OnWhite(unsigned value, unsigned alpha) {
  return static_cast<uint8_t>((value * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

}  // namespace image_import
