#include "import/resample.h"

#include <algorithm>
#include <cmath>

#include "import/picture_screen.h"

namespace image_import {
namespace {

constexpr double kWhiteLevel = 255.0;
// A footprint wider than this many source pixels (near the horizon of a steep perspective) is
// averaged over this many evenly spread columns or rows, so that no picture pixel costs more.
constexpr int kMostTaps = 64;
// Picture points this close to the horizon map to no finite source point worth reading.
constexpr double kNearHorizon = 1e-9;
// A source pixel darker than its footprint's paper by this share of it, in any channel, is ink:
// more than the noise of a photographed page, less than a light grey grid line is below white
// or a blurred dot below its paper. A share, so that dimly lit paper keeps its ink too.
constexpr double kInkContrast = 0.14;
// The share of a one-pixel line across the footprint that ink must cover to be shown.
constexpr double kInkShare = 0.25;
// Sums of overlaps that should be equal may differ by this share from rounding.
constexpr double kRounding = 1e-9;

// The share of the span [from, to) that lies in [lo, hi).
double Overlap(double lo, double hi, double from, double to) {
  return std::max(0.0, std::min(hi, to) - std::max(lo, from));
}

// The source pixels [first, last] a footprint [from, to) touches, and the step between those
// that are read; each read pixel stands for the pixels up to the next.
struct Taps {
  int first = 0, last = -1, step = 1;
  Taps(double from, double to, int size) {
    // Clamped as doubles first: a coordinate near the horizon fits no int.
    first = static_cast<int>(std::floor(std::clamp(from, 0.0, double(size))));
    last = static_cast<int>(std::ceil(std::clamp(to, 0.0, double(size)))) - 1;
    step = std::max(1, (last - first + kMostTaps) / kMostTaps);
  }
  // The share of [from, to) the read pixel i stands for.
  double Weight(int i, double from, double to) const {
    return Overlap(i, std::min(i + step, last + 1), from, to);
  }
};

class Sampler {
 public:
  explicit Sampler(const DecodedImage& image) : image_(image) {}

  // The mean colour over the box [x0, x1) x [y0, y1) of source coordinates.
  void Area(double x0, double y0, double x1, double y1, uint8_t* out) const {
    const double area = (x1 - x0) * (y1 - y0);
    double sum[3] = {0, 0, 0};
    double inside = 0;
    // The footprint's brightest level in each channel: the paper that ink is measured against.
    double paper[3] = {0, 0, 0};
    const Taps columns(x0, x1, image_.width), rows(y0, y1, image_.height);
    for (int y = rows.first; y <= rows.last; y += rows.step) {
      const double wy = rows.Weight(y, y0, y1);
      const uint8_t* row = image_.Row(y);
      double line[3] = {0, 0, 0};
      double line_weight = 0;
      for (int x = columns.first; x <= columns.last; x += columns.step) {
        const double wx = columns.Weight(x, x0, x1);
        const uint8_t* p = row + x * 3;
        line[0] += wx * p[0];
        line[1] += wx * p[1];
        line[2] += wx * p[2];
        line_weight += wx;
        for (int c = 0; c < 3; ++c) paper[c] = std::max(paper[c], double(p[c]));
      }
      for (int c = 0; c < 3; ++c) sum[c] += wy * line[c];
      inside += wy * line_weight;
    }
    const double white = std::max(0.0, area - inside) * kWhiteLevel;
    double mean[3];
    for (int c = 0; c < 3; ++c) mean[c] = (sum[c] + white) / area;
    // Ink much darker than the paper round it (a thin line, a dot, a stroke of text) would
    // average away into the paper: where it covers a quarter of a line one source pixel wide
    // across the footprint, its darkest pixel is what the pixel shows. A lone speck in a wider
    // footprint covers less and stays averaged away. Measured against the paper, not the mean,
    // the soft halo round a photographed line does not hide it.
    if (inside < area * (1 - kRounding)) std::fill(paper, paper + 3, kWhiteLevel);
    double ink_weight = 0, darkest_level = 3 * kWhiteLevel;
    const uint8_t* darkest = nullptr;
    ForEachTap(columns, rows, x0, y0, x1, y1, [&](const uint8_t* p, double w) {
      bool ink = false;
      for (int c = 0; c < 3; ++c) ink = ink || paper[c] - p[c] > kInkContrast * paper[c];
      if (!ink) return;
      ink_weight += w;
      const double level = double(p[0]) + p[1] + p[2];
      if (level < darkest_level) darkest_level = level, darkest = p;
    });
    const double widest = std::max(x1 - x0, y1 - y0);
    if (darkest && ink_weight >= kInkShare * area / widest * (1 - kRounding)) {
      for (int c = 0; c < 3; ++c) out[c] = darkest[c];
      return;
    }
    for (int c = 0; c < 3; ++c) out[c] = Byte(mean[c]);
  }

  // Bilinear interpolation between the four pixel centres round (x, y).
  void Bilinear(double x, double y, uint8_t* out) const {
    // Clamped first: far outside, every neighbour is white anyway, and the cast stays defined.
    const double fx = std::clamp(x - 0.5, -2.0, image_.width + 1.0);
    const double fy = std::clamp(y - 0.5, -2.0, image_.height + 1.0);
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double ax = fx - x0, ay = fy - y0;
    for (int c = 0; c < 3; ++c) {
      const double top = (1 - ax) * At(x0, y0, c) + ax * At(x0 + 1, y0, c);
      const double bottom = (1 - ax) * At(x0, y0 + 1, c) + ax * At(x0 + 1, y0 + 1, c);
      out[c] = Byte((1 - ay) * top + ay * bottom);
    }
  }

 private:
  // Calls visit(pixel, weight) for each read source pixel of the footprint [x0, x1) x [y0, y1).
  template <typename Visit>
  void ForEachTap(const Taps& columns, const Taps& rows, double x0, double y0, double x1, double y1,
                  Visit visit) const {
    for (int y = rows.first; y <= rows.last; y += rows.step) {
      const double wy = rows.Weight(y, y0, y1);
      const uint8_t* row = image_.Row(y);
      for (int x = columns.first; x <= columns.last; x += columns.step) {
        visit(row + x * 3, wy * columns.Weight(x, x0, x1));
      }
    }
  }
  double At(int x, int y, int c) const {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return kWhiteLevel;
    return image_.Row(y)[x * 3 + c];
  }
  static uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); }
  const DecodedImage& image_;
};

}  // namespace

std::vector<uint8_t> Resample(const DecodedImage& source, const Homography& picture_to_source,
                              std::vector<bool>* blank) {
  constexpr int kW = kPictureWidth, kH = kPictureHeight;
  // The source position of every pixel corner of the picture, each shared by four pixels;
  // a corner beyond the horizon (on the other side of it than the picture's middle, which
  // always shows the source) shows no part of the source.
  const double front = picture_to_source.Depth({kW / 2.0, kH / 2.0}) > 0 ? 1.0 : -1.0;
  std::vector<Point> grid(static_cast<size_t>(kW + 1) * (kH + 1));
  std::vector<bool> beyond(grid.size());
  for (int y = 0; y <= kH; ++y) {
    for (int x = 0; x <= kW; ++x) {
      const size_t at = static_cast<size_t>(y) * (kW + 1) + x;
      const Point p{double(x), double(y)};
      beyond[at] = !(front * picture_to_source.Depth(p) > kNearHorizon);
      grid[at] = picture_to_source(p);
    }
  }
  const Sampler sampler(source);
  std::vector<uint8_t> rgb(static_cast<size_t>(kW) * kH * 3);
  if (blank) blank->assign(static_cast<size_t>(kW) * kH, false);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const size_t at = static_cast<size_t>(y) * (kW + 1) + x;
      uint8_t* out = &rgb[(static_cast<size_t>(y) * kW + x) * 3];
      if (beyond[at] || beyond[at + 1] || beyond[at + kW + 1] || beyond[at + kW + 2]) {
        std::fill(out, out + 3, uint8_t{255});
        if (blank) (*blank)[static_cast<size_t>(y) * kW + x] = true;
        continue;
      }
      const Point* top = &grid[at];
      const Point* bottom = top + (kW + 1);
      const Point q[4] = {top[0], top[1], bottom[0], bottom[1]};
      double x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
      for (const Point& p : q) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
      const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
      if (blank && !(cx >= 0 && cy >= 0 && cx < source.width && cy < source.height)) {
        (*blank)[static_cast<size_t>(y) * kW + x] = true;
      }
      if (x1 - x0 <= 1 && y1 - y0 <= 1) {
        sampler.Bilinear(cx, cy, out);
        continue;
      }
      // A footprint at least one source pixel wide either way, so no pixel falls between.
      const double half_w = std::max(0.5, (x1 - x0) / 2), half_h = std::max(0.5, (y1 - y0) / 2);
      sampler.Area(cx - half_w, cy - half_h, cx + half_w, cy + half_h, out);
    }
  }
  return rgb;
}

}  // namespace image_import
