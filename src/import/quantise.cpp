#include "import/quantise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "hw/colours.h"

namespace image_import {
namespace {

// The entries the program draws its own screens with keep their standard colours; of them the
// picture may use these, never green and cyan, which are the program's own marks.
constexpr std::array<int, 7> kFixedEntries = {
    hw::kBlack, hw::kBlue, hw::kLightGrey, hw::kLightBlue, hw::kLightRed, hw::kYellow, hw::kWhite};
// Near greys become one of these: paper, grid and ink.
constexpr std::array<int, 3> kGreyEntries = {hw::kBlack, hw::kLightGrey, hw::kWhite};
// The entries the picture's inks may take, the most prominent ink first.
constexpr std::array<int, 7> kFreeEntries = {hw::kRed,         hw::kMagenta,    hw::kBrown,
                                             hw::kDarkGrey,    hw::kLightGreen, hw::kLightCyan,
                                             hw::kLightMagenta};

// A pixel whose channels spread this far apart is coloured ink; closer, it is a grey.
constexpr int kColoured = 48;
// Hues are collected in bins of 10 degrees; an ink's hues spread over a few neighbouring ones.
constexpr int kHueBins = 36;
constexpr int kWidestInk = 3;  // bins either side of an ink's most common hue
// An ink needs this many pixels to take an entry: a short curve has more, noise fewer.
constexpr int kFewestInkPixels = 64;
// An ink's colour this close (sum of the channels' differences) to an entry already given
// keeps that entry.
constexpr int kSameInk = 48;

using Rgb = std::array<int, 3>;

Rgb Standard(int entry) {
  const DacColour& c = StandardPalette()[static_cast<size_t>(entry)];
  return {image_import::Shown(c.red), image_import::Shown(c.green), image_import::Shown(c.blue)};
}

int Spread(const uint8_t* p) {
  const auto [least, most] = std::minmax({p[0], p[1], p[2]});
  return most - least;
}

int HueBin(const uint8_t* p) {
  const int r = p[0], g = p[1], b = p[2];
  const int most = std::max({r, g, b}), spread = Spread(p);
  double hue = 0;
  if (most == r) {
    hue = 60.0 * (g - b) / spread;
  } else if (most == g) {
    hue = 120.0 + 60.0 * (b - r) / spread;
  } else {
    hue = 240.0 + 60.0 * (r - g) / spread;
  }
  if (hue < 0) hue += 360;
  return std::min(kHueBins - 1, static_cast<int>(hue / (360.0 / kHueBins)));
}

int Difference(const Rgb& a, const Rgb& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The inks' colours: the hues the coloured pixels gather round, the most ink first (each bin's
// pixels weighted by how coloured they are), each as the mean of its most saturated quarter.
std::vector<Rgb> InkColours(const std::vector<uint8_t>& rgb) {
  const size_t pixels = rgb.size() / 3;
  std::array<double, kHueBins> weight{};
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &rgb[i * 3];
    if (Spread(p) >= kColoured) weight[static_cast<size_t>(HueBin(p))] += Spread(p);
  }
  // Each ink is its strongest remaining bin and the bins falling away from it on both sides.
  std::array<int, kHueBins> ink_of{};
  ink_of.fill(-1);
  int inks = 0;
  for (; inks < kHueBins; ++inks) {
    int peak = -1;
    for (int b = 0; b < kHueBins; ++b) {
      if (ink_of[b] < 0 && weight[b] > 0 && (peak < 0 || weight[b] > weight[peak])) peak = b;
    }
    if (peak < 0) break;
    ink_of[peak] = inks;
    for (const int step : {-1, 1}) {
      int last = peak;
      for (int k = 1; k <= kWidestInk; ++k) {
        const int b = (peak + step * k + kHueBins) % kHueBins;
        if (ink_of[b] >= 0 || weight[b] == 0 || weight[b] > weight[last]) break;
        ink_of[b] = inks;
        last = b;
      }
    }
  }
  // Each ink's spread at which its most saturated quarter begins.
  std::vector<std::array<int, 256>> spreads(static_cast<size_t>(inks));
  std::vector<int> counts(static_cast<size_t>(inks));
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &rgb[i * 3];
    if (Spread(p) < kColoured) continue;
    const int ink = ink_of[HueBin(p)];
    if (ink < 0) continue;
    ++spreads[ink][Spread(p)];
    ++counts[ink];
  }
  std::vector<int> core(static_cast<size_t>(inks), 256);
  for (int ink = 0; ink < inks; ++ink) {
    for (int v = 255, above = 0; v >= 0 && above * 4 < counts[ink]; --v) {
      above += spreads[ink][v];
      core[ink] = v;
    }
  }
  std::vector<std::array<double, 4>> sums(static_cast<size_t>(inks));
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &rgb[i * 3];
    if (Spread(p) < kColoured) continue;
    const int ink = ink_of[HueBin(p)];
    if (ink < 0 || Spread(p) < core[ink]) continue;
    for (int c = 0; c < 3; ++c) sums[ink][c] += p[c];
    ++sums[ink][3];
  }
  std::vector<Rgb> colours;
  for (int ink = 0; ink < inks; ++ink) {
    if (counts[ink] < kFewestInkPixels) continue;
    const auto& s = sums[ink];
    colours.push_back({static_cast<int>(std::lround(s[0] / s[3])),
                       static_cast<int>(std::lround(s[1] / s[3])),
                       static_cast<int>(std::lround(s[2] / s[3]))});
  }
  return colours;
}

// The way back from Shown, to the nearest step: 170 gives 42, which Shown turns into 170 again.
int SixBits(int component) {
  return static_cast<int>(std::lround(component * 63.0 / 255.0));
}

// The entries a pixel may take and their colours as shown.
struct Choice {
  std::vector<int> coloured, grey;
  std::array<Rgb, 16> shown{};
};

// The nearest of `entries` to the colour (r, g, b), the eye's weights on the channels.
int Nearest(const std::vector<int>& entries, const Choice& choice, double r, double g, double b) {
  int best = entries.front();
  double best_distance = std::numeric_limits<double>::max();
  for (const int e : entries) {
    const Rgb& s = choice.shown[static_cast<size_t>(e)];
    const double dr = r - s[0], dg = g - s[1], db = b - s[2];
    const double distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = e;
    }
  }
  return best;
}

int EntryFor(const Choice& choice, double r, double g, double b) {
  const auto [least, most] = std::minmax({r, g, b});
  return Nearest(most - least >= kColoured ? choice.coloured : choice.grey, choice, r, g, b);
}

}  // namespace

ColouredPicture QuantiseSixteen(const std::vector<uint8_t>& rgb, bool dither) {
  ColouredPicture out;
  out.palette = StandardPalette();
  Choice choice;
  for (int e = 0; e < 16; ++e) choice.shown[static_cast<size_t>(e)] = Standard(e);
  choice.coloured.assign(kFixedEntries.begin(), kFixedEntries.end());
  choice.grey.assign(kGreyEntries.begin(), kGreyEntries.end());
  size_t next_free = 0;
  for (const Rgb& ink : InkColours(rgb)) {
    if (next_free == kFreeEntries.size()) break;
    bool given = false;
    for (const int e : choice.coloured) {
      given = given || Difference(ink, choice.shown[static_cast<size_t>(e)]) <= kSameInk;
    }
    if (given) continue;
    const int entry = kFreeEntries[next_free++];
    out.palette[static_cast<size_t>(entry)] = {SixBits(ink[0]), SixBits(ink[1]), SixBits(ink[2])};
    const DacColour& dac = out.palette[static_cast<size_t>(entry)];
    choice.shown[static_cast<size_t>(entry)] = {image_import::Shown(dac.red),
                                                image_import::Shown(dac.green),
                                                image_import::Shown(dac.blue)};
    choice.coloured.push_back(entry);
  }
  const size_t w = kPictureWidth, pixels = rgb.size() / 3, h = pixels / w;
  out.colours.resize(pixels);
  if (!dither) {
    for (size_t i = 0; i < pixels; ++i) {
      const uint8_t* p = &rgb[i * 3];
      out.colours[i] = static_cast<uint8_t>(EntryFor(choice, p[0], p[1], p[2]));
    }
    return out;
  }
  // Floyd and Steinberg's error diffusion over the chosen entries, one spare entry either side.
  std::vector<std::array<double, 3>> row(w + 2), next(w + 2);
  for (size_t y = 0; y < h; ++y) {
    for (size_t x = 0; x < w; ++x) {
      const uint8_t* p = &rgb[(y * w + x) * 3];
      std::array<double, 3> v{};
      for (int c = 0; c < 3; ++c) v[c] = std::clamp(p[c] + row[x + 1][c] / 16, 0.0, 255.0);
      const int entry = EntryFor(choice, v[0], v[1], v[2]);
      out.colours[y * w + x] = static_cast<uint8_t>(entry);
      for (int c = 0; c < 3; ++c) {
        const double error = v[c] - choice.shown[static_cast<size_t>(entry)][c];
        row[x + 2][c] += error * 7;
        next[x][c] += error * 3;
        next[x + 1][c] += error * 5;
        next[x + 2][c] += error;
      }
    }
    std::swap(row, next);
    std::fill(next.begin(), next.end(), std::array<double, 3>{});
  }
  return out;
}

// Floyd and Steinberg's error diffusion to black and white, the choice made at `threshold`.
std::vector<uint8_t> DiffuseTwo(const std::vector<uint8_t>& brightness, int threshold) {
  // Entry x + 1 of the error rows belongs to pixel x, so the spill past the left and right edges
  // lands in the spare entries and is dropped.
  const size_t w = kPictureWidth, h = brightness.size() / w;
  std::vector<uint8_t> colours(brightness.size());
  // This row's and the next row's carried errors, one spare entry on either side.
  std::vector<int> row(w + 2, 0), next(w + 2, 0);
  for (size_t y = 0; y < h; ++y) {
    for (size_t x = 0; x < w; ++x) {
      const int value = brightness[y * w + x] + row[x + 1] / 16;
      const bool white = value > threshold;
      colours[y * w + x] = white ? 1 : 0;
      // Errors are kept in sixteenths and divided only when used. At threshold 127 a value of 100
      // turns black and leaves an error of 100; the right neighbour receives 700, which adds 43 to
      // its brightness.
      const int error = value - (white ? 255 : 0);
      row[x + 2] += error * 7;
      next[x] += error * 3;
      next[x + 1] += error * 5;
      next[x + 2] += error;
    }
    // The lower row becomes the current one, and the reused buffer must be cleared or old errors
    // would be counted again.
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
