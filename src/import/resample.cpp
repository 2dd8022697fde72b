#include "import/resample.h"

#include <algorithm>
#include <cmath>

#include "import/picture_screen.h"

namespace import {
namespace {

constexpr double kWhite = 255.0;

// The share of source pixel i (covering [i, i + 1)) that lies in [from, to).
double Overlap(int i, double from, double to) {
  return std::max(0.0, std::min<double>(i + 1, to) - std::max<double>(i, from));
}

class Sampler {
 public:
  explicit Sampler(const DecodedImage& image) : image_(image) {}

  // The mean colour over the box [x0, x1) x [y0, y1) of source coordinates.
  void Area(double x0, double y0, double x1, double y1, uint8_t* out) const {
    const double area = (x1 - x0) * (y1 - y0);
    double sum[3] = {0, 0, 0};
    double inside = 0;
    const int first_x = std::max(0, static_cast<int>(std::floor(x0)));
    const int last_x = std::min(image_.width - 1, static_cast<int>(std::ceil(x1)) - 1);
    const int first_y = std::max(0, static_cast<int>(std::floor(y0)));
    const int last_y = std::min(image_.height - 1, static_cast<int>(std::ceil(y1)) - 1);
    for (int y = first_y; y <= last_y; ++y) {
      const double wy = Overlap(y, y0, y1);
      const uint8_t* row = image_.Row(y);
      double line[3] = {0, 0, 0};
      double line_weight = 0;
      for (int x = first_x; x <= last_x; ++x) {
        const double wx = Overlap(x, x0, x1);
        const uint8_t* p = row + x * 3;
        line[0] += wx * p[0];
        line[1] += wx * p[1];
        line[2] += wx * p[2];
        line_weight += wx;
      }
      for (int c = 0; c < 3; ++c) sum[c] += wy * line[c];
      inside += wy * line_weight;
    }
    const double white = std::max(0.0, area - inside) * kWhite;
    for (int c = 0; c < 3; ++c) out[c] = Byte((sum[c] + white) / area);
  }

  // Bilinear interpolation between the four pixel centres round (x, y).
  void Bilinear(double x, double y, uint8_t* out) const {
    const double fx = x - 0.5, fy = y - 0.5;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double ax = fx - x0, ay = fy - y0;
    for (int c = 0; c < 3; ++c) {
      const double top = (1 - ax) * At(x0, y0, c) + ax * At(x0 + 1, y0, c);
      const double bottom = (1 - ax) * At(x0, y0 + 1, c) + ax * At(x0 + 1, y0 + 1, c);
      out[c] = Byte((1 - ay) * top + ay * bottom);
    }
  }

 private:
  double At(int x, int y, int c) const {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return kWhite;
    return image_.Row(y)[x * 3 + c];
  }
  static uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); }
  const DecodedImage& image_;
};

}  // namespace

std::vector<uint8_t> Resample(const DecodedImage& source, const Homography& picture_to_source) {
  constexpr int kW = kPictureWidth, kH = kPictureHeight;
  // The source position of every pixel corner of the picture, each shared by four pixels.
  std::vector<Point> grid(static_cast<size_t>(kW + 1) * (kH + 1));
  for (int y = 0; y <= kH; ++y) {
    for (int x = 0; x <= kW; ++x)
      grid[static_cast<size_t>(y) * (kW + 1) + x] = picture_to_source({double(x), double(y)});
  }
  const Sampler sampler(source);
  std::vector<uint8_t> rgb(static_cast<size_t>(kW) * kH * 3);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Point* top = &grid[static_cast<size_t>(y) * (kW + 1) + x];
      const Point* bottom = top + (kW + 1);
      const Point q[4] = {top[0], top[1], bottom[0], bottom[1]};
      double x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
      for (const Point& p : q) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
      uint8_t* out = &rgb[(static_cast<size_t>(y) * kW + x) * 3];
      const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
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

}  // namespace import
