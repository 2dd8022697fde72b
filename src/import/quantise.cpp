#include "import/quantise.h"

#include <libimagequant.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "hw/colours.h"
#include "import/decoded_image.h"

namespace image_import {
namespace {

// Entries the picture may use with their standard colour, and the entries it may fill.
constexpr std::array<int, 5> kFixedEntries = {hw::kBlack, hw::kBlue, hw::kLightGrey, hw::kLightRed,
                                              hw::kWhite};
constexpr std::array<int, 9> kFreeEntries = {hw::kRed,       hw::kMagenta,      hw::kBrown,
                                             hw::kDarkGrey,  hw::kLightBlue,    hw::kLightGreen,
                                             hw::kLightCyan, hw::kLightMagenta, hw::kYellow};

struct LiqDeleter {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_image* p) const { liq_image_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};

liq_color Shown(const DacColour& c) {
  return {image_import::Shown(c.red), image_import::Shown(c.green), image_import::Shown(c.blue),
          255};
}

int Distance(const liq_color& a, const liq_color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

int SixBits(int component) {
  return static_cast<int>(std::lround(component * 63.0 / 255.0));
}

// The palette entry each colour of libimagequant's palette becomes.
std::array<uint8_t, 256> EntriesOf(const liq_palette& found, Palette& palette) {
  std::array<uint8_t, 256> entry{};
  size_t next_free = 0;
  for (unsigned i = 0; i < found.count; ++i) {
    const liq_color& c = found.entries[i];
    int best = -1;
    for (int fixed : kFixedEntries) {
      if (Distance(c, Shown(palette[fixed])) <= 3) best = fixed;
    }
    if (best < 0 && next_free < kFreeEntries.size()) {
      best = kFreeEntries[next_free++];
      palette[best] = {SixBits(c.r), SixBits(c.g), SixBits(c.b)};
    }
    if (best < 0) {
      // More colours than entries cannot come from a limit of 14, but stay safe: the nearest.
      int nearest = std::numeric_limits<int>::max();
      for (int fixed : kFixedEntries) {
        if (Distance(c, Shown(palette[fixed])) < nearest) {
          nearest = Distance(c, Shown(palette[fixed]));
          best = fixed;
        }
      }
    }
    entry[i] = static_cast<uint8_t>(best);
  }
  return entry;
}

}  // namespace

ColouredPicture QuantiseSixteen(const std::vector<uint8_t>& rgb, bool dither) {
  ColouredPicture out;
  out.palette = StandardPalette();
  const size_t pixels = rgb.size() / 3;
  std::vector<uint8_t> rgba(pixels * 4);
  for (size_t i = 0; i < pixels; ++i) {
    rgba[i * 4] = rgb[i * 3];
    rgba[i * 4 + 1] = rgb[i * 3 + 1];
    rgba[i * 4 + 2] = rgb[i * 3 + 2];
    rgba[i * 4 + 3] = 255;
  }
  std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
  if (!attr) throw ImportFailure("out of memory");
  liq_set_max_colors(attr.get(), static_cast<int>(kFixedEntries.size() + kFreeEntries.size()));
  std::unique_ptr<liq_image, LiqDeleter> image(
      liq_image_create_rgba(attr.get(), rgba.data(), kPictureWidth, kPictureHeight, 0));
  if (!image) throw ImportFailure("out of memory");
  for (int fixed : kFixedEntries) liq_image_add_fixed_color(image.get(), Shown(out.palette[fixed]));
  liq_result* raw_result = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw_result) != LIQ_OK) {
    throw ImportFailure("the colours cannot be reduced to 16");
  }
  std::unique_ptr<liq_result, LiqDeleter> result(raw_result);
  liq_set_dithering_level(result.get(), dither ? 1.0f : 0.0f);
  std::vector<uint8_t> indices(pixels);
  if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) !=
      LIQ_OK) {
    throw ImportFailure("the colours cannot be reduced to 16");
  }
  const std::array<uint8_t, 256> entry = EntriesOf(*liq_get_palette(result.get()), out.palette);
  out.colours.resize(pixels);
  for (size_t i = 0; i < pixels; ++i) out.colours[i] = entry[indices[i]];
  return out;
}

// Floyd and Steinberg's error diffusion to black and white, the choice made at `threshold`.
std::vector<uint8_t> DiffuseTwo(const std::vector<uint8_t>& brightness, int threshold) {
  const size_t w = kPictureWidth, h = brightness.size() / w;
  std::vector<uint8_t> colours(brightness.size());
  // This row's and the next row's carried errors, one spare entry on either side.
  std::vector<int> row(w + 2, 0), next(w + 2, 0);
  for (size_t y = 0; y < h; ++y) {
    for (size_t x = 0; x < w; ++x) {
      const int value = brightness[y * w + x] + row[x + 1] / 16;
      const bool white = value > threshold;
      colours[y * w + x] = white ? 1 : 0;
      const int error = value - (white ? 255 : 0);
      row[x + 2] += error * 7;
      next[x] += error * 3;
      next[x + 1] += error * 5;
      next[x + 2] += error;
    }
    std::swap(row, next);
    std::fill(next.begin(), next.end(), 0);
  }
  return colours;
}

ColouredPicture ThresholdTwo(const std::vector<uint8_t>& rgb, bool dither) {
  const size_t pixels = rgb.size() / 3;
  std::vector<uint8_t> brightness(pixels);
  std::array<double, 256> histogram{};
  for (size_t i = 0; i < pixels; ++i) {
    brightness[i] = static_cast<uint8_t>(
        (299 * rgb[i * 3] + 587 * rgb[i * 3 + 1] + 114 * rgb[i * 3 + 2] + 500) / 1000);
    ++histogram[brightness[i]];
  }
  // Otsu: the threshold that separates the two classes best (largest variance between them).
  double total = 0;
  for (int v = 0; v < 256; ++v) total += v * histogram[v];
  double below = 0, below_sum = 0, best = -1;
  int threshold = 127;
  for (int t = 0; t < 255; ++t) {
    below += histogram[t];
    below_sum += t * histogram[t];
    const double above = static_cast<double>(pixels) - below;
    if (below == 0 || above == 0) continue;
    const double mean_below = below_sum / below, mean_above = (total - below_sum) / above;
    const double between = below * above * (mean_below - mean_above) * (mean_below - mean_above);
    if (between > best) {
      best = between;
      threshold = t;
    }
  }
  ColouredPicture out;
  out.palette = StandardPalette();
  out.palette[1] = out.palette[hw::kWhite];
  out.palette[0] = out.palette[hw::kBlack];
  if (dither) {
    out.colours = DiffuseTwo(brightness, threshold);
  } else {
    out.colours.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) out.colours[i] = brightness[i] > threshold ? 1 : 0;
  }
  return out;
}

}  // namespace image_import
