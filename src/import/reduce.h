// Decoding a large image into a reduced picture, so that the import's memory and time grow with
// the picture it writes, not with the image. The factor depends on the image's size alone, so
// every way of choosing corners sees the same decoded picture.
#pragma once
#include <cstdint>
#include <vector>

#include "import/decoded_image.h"

namespace image_import {

// At most this many decoded pixels (48 MiB of RGB). A 640x480 picture needs far fewer even of a
// small part of a page; 16 Mi keeps a chart that fills a tenth of a scan at its full detail and a
// 12-megapixel photo as it is, and leaves room for a strip chart's length (a bound on the long
// side would squash a strip across).
inline constexpr uint64_t kMaxDecodedPixels = uint64_t{1} << 24;
// Pictures whose rows come in any order keep 16 bytes of sums for each decoded pixel.
inline uint64_t AnyOrderPixelLimit() {
  return DecodedPixelLimit() / 4;
}

// The smallest integer factor f with ceil(width / f) x ceil(height / f) <= max_pixels
// (kMaxDecodedPixels unless lowered).
int ReductionFactor(int64_t width, int64_t height, uint64_t max_pixels = DecodedPixelLimit());

// Luminance of an RGB sample, 0 to 255.
inline unsigned Luminance(const uint8_t* rgb) {
  return (77u * rgb[0] + 150u * rgb[1] + 29u * rgb[2] + 128u) >> 8;
}

// Takes an image's RGB rows and makes its reduced picture: each decoded pixel is its block's
// darkest pixel where that is more than kInkContrast levels darker than the block's mean (a
// thin line survives the reduction), else the block's mean.
class Reducer {
 public:
  static constexpr unsigned kInkContrast = 48;

  // Rows in order (AddRow without a row number) need a single row of blocks in memory; rows in
  // any order (interlaced pictures) `any_order` keeps every block's sums.
  Reducer(int64_t width, int64_t height, int factor, bool any_order = false);

  // Row y of the image, width x 3 bytes. Every row must come exactly once.
  void AddRow(int64_t y, const uint8_t* rgb);
  void AddRow(const uint8_t* rgb) { AddRow(next_row_, rgb); }
  // `count` pixels of row y at columns x0, x0 + step, ... (an interlaced pass); any order only.
  void AddSpaced(int64_t y, int64_t x0, int64_t step, const uint8_t* rgb, int64_t count);
  // A row of white.
  void AddWhiteRow(int64_t y);

  // The reduced picture; every row must have come.
  DecodedImage Finish();

  int factor() const { return factor_; }

 private:
  struct Block {
    uint32_t sum[3] = {0, 0, 0};
    uint8_t darkest[3] = {255, 255, 255};
    uint8_t darkest_luminance = 255;
  };
  void Flush(int band);
  void Take(Block& block, const uint8_t* rgb);

  int64_t width_, height_;
  int factor_;
  bool any_order_;
  DecodedImage image_;
  std::vector<Block> blocks_;
  std::vector<uint8_t> white_;
  int current_band_ = 0;
  int64_t next_row_ = 0;
};

}  // namespace image_import
