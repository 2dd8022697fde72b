/*
 * Shrinks an image by a whole factor while its rows arrive, so the full picture need not be held.
 * At factor 1 pixels are copied straight into the output. Otherwise each block of factor x factor
 * pixels gathers colour sums and its darkest pixel, and Flush turns a band of blocks into one
 * output row. Rows in order share a single row of blocks, flushed when the next band begins; rows
 * in any order keep all blocks until Finish.
 */
#include "import/reduce.h"

#include <algorithm>
#include <cstring>

namespace image_import {
namespace {

int64_t Blocks(int64_t length, int factor) {
  return (length + factor - 1) / factor;
}

}  // namespace

// Tries factors upwards from 1: 25x10 with a limit of 100 gives 250 pixels, then 13x5 = 65, so 2.
// The limit must be at least 1, as a positive side never shrinks below one block.
int ReductionFactor(int64_t width, int64_t height, uint64_t max_pixels) {
  int factor = 1;
  while (static_cast<uint64_t>(Blocks(width, factor)) *
             static_cast<uint64_t>(Blocks(height, factor)) >
         max_pixels) {
    ++factor;
  }
  return factor;
}

Reducer::Reducer(int64_t width, int64_t height, int factor, bool any_order)
    : width_(width), height_(height), factor_(factor), any_order_(any_order && factor > 1) {
  CheckDimensions(width, height);
  image_.width = static_cast<int>(Blocks(width, factor));
  image_.height = static_cast<int>(Blocks(height, factor));
  image_.factor = factor;
  image_.source_width = width;
  image_.source_height = height;
  image_.rgb.resize(static_cast<size_t>(image_.width) * static_cast<size_t>(image_.height) * 3);
  if (factor > 1) {
    blocks_.resize(static_cast<size_t>(image_.width) *
                   static_cast<size_t>(any_order_ ? image_.height : 1));
  }
}

void Reducer::AddRow(int64_t y, const uint8_t* rgb) {
  next_row_ = y + 1;
  if (y < 0 || y >= height_) return;
  if (factor_ == 1) {
    std::memcpy(image_.Row(static_cast<int>(y)), rgb, static_cast<size_t>(width_) * 3);
    return;
  }
  const int band = static_cast<int>(y / factor_);
  // With factor 4, row 4 opens band 1 and writes out band 0. Going back to an earlier band would
  // overwrite its finished row.
  if (!any_order_ && band != current_band_) {
    Flush(current_band_);
    current_band_ = band;
  }
  Block* blocks = blocks_.data() + (any_order_ ? static_cast<size_t>(band) * image_.width : 0);
  for (int64_t x0 = 0; x0 < width_; x0 += factor_, ++blocks) {
    const int64_t x1 = std::min(width_, x0 + factor_);
    uint32_t r = 0, g = 0, b = 0;
    unsigned darkest = blocks->darkest_luminance;
    const uint8_t* darkest_at = nullptr;
    for (const uint8_t* p = rgb + x0 * 3; p < rgb + x1 * 3; p += 3) {
      r += p[0];
      g += p[1];
      b += p[2];
      const unsigned luminance = Luminance(p);
      if (luminance < darkest) {
        darkest = luminance;
        darkest_at = p;
      }
    }
    blocks->sum[0] += r;
    blocks->sum[1] += g;
    blocks->sum[2] += b;
    if (darkest_at != nullptr) {
      std::memcpy(blocks->darkest, darkest_at, 3);
      blocks->darkest_luminance = static_cast<uint8_t>(darkest);
    }
  }
}

void Reducer::Take(Block& block, const uint8_t* rgb) {
  for (int c = 0; c < 3; ++c) block.sum[c] += rgb[c];
  const unsigned luminance = Luminance(rgb);
  if (luminance < block.darkest_luminance) {
    std::memcpy(block.darkest, rgb, 3);
    block.darkest_luminance = static_cast<uint8_t>(luminance);
  }
}

void Reducer::AddSpaced(int64_t y, int64_t x0, int64_t step, const uint8_t* rgb, int64_t count) {
  if (y < 0 || y >= height_) return;
  if (factor_ == 1) {
    uint8_t* out = image_.Row(static_cast<int>(y));
    for (int64_t i = 0, x = x0; i < count && x < width_; ++i, x += step) {
      std::memcpy(out + x * 3, rgb + i * 3, 3);
    }
    return;
  }
  // Indexes by band, which needs the blocks of every band in memory.
  Block* blocks = blocks_.data() + static_cast<size_t>(y / factor_) * image_.width;
  for (int64_t i = 0, x = x0; i < count && x < width_; ++i, x += step) {
    Take(blocks[x / factor_], rgb + i * 3);
  }
}

void Reducer::AddWhiteRow(int64_t y) {
  white_.resize(static_cast<size_t>(width_) * 3, 255);
  AddRow(y, white_.data());
}

void Reducer::Flush(int band) {
  // Edge blocks hold fewer pixels: height 10 at factor 4 leaves 2 rows for band 2. Dividing by the
  // full block would darken the edge.
  const int64_t rows = std::min<int64_t>(factor_, height_ - int64_t{band} * factor_);
  Block* blocks = blocks_.data() + (any_order_ ? static_cast<size_t>(band) * image_.width : 0);
  uint8_t* out = image_.Row(band);
  for (int x = 0; x < image_.width; ++x, out += 3) {
    Block& block = blocks[x];
    const int64_t columns = std::min<int64_t>(factor_, width_ - int64_t{x} * factor_);
    const auto count = static_cast<uint32_t>(rows * columns);
    uint8_t mean[3];
    for (int c = 0; c < 3; ++c) mean[c] = static_cast<uint8_t>((block.sum[c] + count / 2) / count);
    // With a mean of 200, a darkest level of 151 is kept as ink and 152 is not.
    const bool ink = block.darkest_luminance + kInkContrast < Luminance(mean);
    std::memcpy(out, ink ? block.darkest : mean, 3);
    // Ordered rows reuse this block for the next band, so it must start empty.
    block = Block{};
  }
}

DecodedImage Reducer::Finish() {
  if (factor_ > 1) {
    if (any_order_) {
      for (int band = 0; band < image_.height; ++band) Flush(band);
    } else {
      // No later row comes to push out the last band.
      Flush(current_band_);
    }
  }
  return std::move(image_);
}

}  // namespace image_import
