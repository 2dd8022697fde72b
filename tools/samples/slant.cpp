/*
 * Turns the finished picture by copying the screen into memory and repainting it row by row from
 * that copy. Turn maps single points with the same rotation, so positions it reports match the
 * turned picture.
 */
#include "slant.h"

#include <cmath>
#include <vector>

#include "gfx/gfx.h"

namespace samples {

namespace {

constexpr int kWidth_px = 640;
constexpr int kHeight_px = 480;

// Pixel rows count downwards, hence the signs: at 2 degrees a point 100 pixels right of the centre
// lands about 3.5 rows higher.
PointD TurnAbout(PointD pixel, double radians) {
  const double dx = pixel.x - kScreenCentre.x;
  const double dy = pixel.y - kScreenCentre.y;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  return {kScreenCentre.x + dx * c + dy * s, kScreenCentre.y - dx * s + dy * c};
}

}  // namespace

PointD Turn(PointD pixel, double degrees) {
  return TurnAbout(pixel, degrees * 3.14159265358979323846 / 180.0);
}

void TurnScreen(double degrees, int paper_colour) {
  std::vector<int> sheet(kWidth_px * kHeight_px);
  for (int y = 0; y < kHeight_px; ++y) {
    for (int x = 0; x < kWidth_px; ++x) sheet[y * kWidth_px + x] = gfx::GPoint(x, y);
  }
  // Each screen pixel takes the colour of the sheet pixel that lands on it (the inverse turn),
  // so the turned picture has no holes.
  for (int y = 0; y < kHeight_px; ++y) {
    int run_start = 0;
    int run_colour = -1;
    // Equal neighbours are drawn as one line. The extra step at x = 640 has colour -2, which
    // matches no run and so flushes the last one.
    for (int x = 0; x <= kWidth_px; ++x) {
      int colour = -2;
      if (x < kWidth_px) {
        const PointD from = Turn({double(x), double(y)}, -degrees);
        const int sx = Round(from.x);
        const int sy = Round(from.y);
        const bool on_sheet = sx >= 0 && sx < kWidth_px && sy >= 0 && sy < kHeight_px;
        colour = on_sheet ? sheet[sy * kWidth_px + sx] : paper_colour;
      }
      if (colour != run_colour) {
        if (run_colour >= 0) gfx::GLine(run_start, y, x - 1, y, run_colour);
        run_start = x;
        run_colour = colour;
      }
    }
  }
}

}  // namespace samples
