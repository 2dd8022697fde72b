/*
 * Builds test pictures in three steps: strokes put ink on a sheet, a camera mapping samples the
 * sheet into RGB, and the mapping can then carry known corners into the image. Charts and text are
 * drawn entirely with straight strokes, so the stroke routine alone decides coverage and clipping.
 * Sheet and image coordinates are continuous, y runs down, and a pixel's centre lies at a half.
 * The random draws come from fixed seeds, so equal arguments give equal pictures.
 */
#include "test_charts.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace import_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint8_t kPaper[3] = {246, 242, 232};
constexpr uint8_t kInk[3] = {25, 25, 35};

// Raw draws: the distributions of the standard library differ between its makers.
struct Draws {
  std::mt19937 engine;
  explicit Draws(uint32_t seed) : engine(seed) {}
  // The engine yields 32 bits, so dividing by 2^32 gives a value from 0 up to but not including 1.
  double Next() { return static_cast<double>(engine()) / 4294967296.0; }
  // From 0 to n - 1; n must be above zero, as it is the divisor.
  int Below(int n) { return static_cast<int>(engine() % static_cast<uint32_t>(n)); }
};

// A number under a tick, as a few glyph-like strokes.
void DrawGlyphs(Sheet& sheet, double x, double y, int count, double size, Draws& draws) {
  for (int i = 0; i < count; ++i) {
    const double gx = x + i * size * 0.8;
    // One draw a glyph, whatever its shape. The shapes build up: 0 is an upright, 1 adds the top
    // bar, 2 the bottom bar too, 3 closes the box.
    const int shape = draws.Below(4);
    sheet.Stroke({gx, y}, {gx, y + size}, size * 0.14);
    if (shape != 0) sheet.Stroke({gx, y}, {gx + size * 0.5, y}, size * 0.14);
    if (shape >= 2) sheet.Stroke({gx, y + size}, {gx + size * 0.5, y + size}, size * 0.14);
    if (shape == 3) sheet.Stroke({gx + size * 0.5, y}, {gx + size * 0.5, y + size}, size * 0.14);
  }
}

}  // namespace

Sheet::Sheet(int w, int h) : width(w), height(h), ink(static_cast<size_t>(w) * h, 0.0f) {}

void Sheet::Stroke(Point a, Point b, double thickness, float darkness) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  // A stroke without length has no direction, and the division below would be by zero.
  if (length <= 0) return;
  const Point along{(b.x - a.x) / length, (b.y - a.y) / length};
  const double half = thickness / 2;
  // The box round the stroke, a pixel wider for safety in rounding and cut to the sheet. A stroke
  // wholly outside leaves an empty range, so callers may draw past the edges.
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1)));
  const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1)));
  const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1)));
  constexpr int kSub = 4;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int inside = 0;
      for (int j = 0; j < kSub; ++j) {
        for (int i = 0; i < kSub; ++i) {
          // Sixteen sample points a pixel, taken relative to a: t is the distance along the
          // stroke, d the distance across it.
          const double px = x + (i + 0.5) / kSub - a.x, py = y + (j + 0.5) / kSub - a.y;
          const double t = px * along.x + py * along.y;
          const double d = -px * along.y + py * along.x;
          if (t >= 0 && t <= length && std::abs(d) <= half) ++inside;
        }
      }
      if (inside == 0) continue;
      float& v = ink[static_cast<size_t>(y) * width + x];
      // The darker value wins instead of a sum, so crossing strokes never exceed the darkest one.
      // An upright 1 wide at x = 10 covers half of pixels 9 and 10: at darkness 0.35 each gets
      // 8/16 of it, 0.175.
      v = std::max(v, darkness * static_cast<float>(inside) / (kSub * kSub));
    }
  }
}

void Sheet::Fill(double x0, double y0, double x1, double y1, float darkness) {
  // One thick level stroke along the middle of the rectangle; y1 must lie below y0 on the sheet,
  // or the thickness is negative and nothing is drawn.
  Stroke({x0, (y0 + y1) / 2}, {x1, (y0 + y1) / 2}, y1 - y0, darkness);
}

float Sheet::At(double x, double y) const {
  // Ink values belong to pixel centres, hence the half: At(0.5, 0.5) is exactly the first pixel,
  // and x = 10 weighs pixels 9 and 10 equally.
  const double fx = x - 0.5, fy = y - 0.5;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const double ax = fx - ix, ay = fy - iy;
  auto at = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= width || py >= height) return 0.0f;
    return ink[static_cast<size_t>(py) * width + px];
  };
  return static_cast<float>((at(ix, iy) * (1 - ax) + at(ix + 1, iy) * ax) * (1 - ay) +
                            (at(ix, iy + 1) * (1 - ax) + at(ix + 1, iy + 1) * ax) * ay);
}

Quad DrawChart(Sheet& sheet, double x0, double y0, double x1, double y1, const ChartLook& look,
               uint32_t seed) {
  Draws draws(seed);
  // Glyphs and ticks scale with the chart: 600 across gives 10, and below 360 the size stays at 6.
  const double w = look.frame_width, size = std::max(6.0, (x1 - x0) / 60);
  if (look.grid) {
    for (int i = 1; i < 10; ++i) {
      const double gx = x0 + (x1 - x0) * i / 10, gy = y0 + (y1 - y0) * i / 10;
      sheet.Stroke({gx, y0}, {gx, y1}, 1, 0.35f);
      sheet.Stroke({x0, gy}, {x1, gy}, 1, 0.35f);
    }
  }
  if (look.log_grid) {
    for (int decade = 0; decade < 5; ++decade) {
      for (int k = 2; k <= 10; ++k) {
        // The last decade's k = 9 falls at (4 + 0.954) / 5 = 0.991 of the width, about 5.5 pixels
        // from the right edge of a 600 wide chart; its k = 10 falls on that edge itself.
        const double gx = x0 + (x1 - x0) * (decade + std::log10(k)) / 5;
        sheet.Stroke({gx, y0}, {gx, y1}, 1, k == 10 ? 0.6f : 0.4f);
      }
    }
  }
  if (look.box) {
    // Strokes are cut square at their ends, so the level ones reach half a width further to fill
    // the frame's outer corners.
    sheet.Stroke({x0 - w / 2, y0}, {x1 + w / 2, y0}, w);
    sheet.Stroke({x0 - w / 2, y1}, {x1 + w / 2, y1}, w);
    sheet.Stroke({x0, y0}, {x0, y1}, w);
    sheet.Stroke({x1, y0}, {x1, y1}, w);
  } else {
    // The axes end where the plot area does; they meet at its bottom-left corner.
    sheet.Stroke({x0, y1 + w / 2}, {x0, y0}, w);
    sheet.Stroke({x0 - w / 2, y1}, {x1, y1}, w);
  }
  // Ticks outside, their numbers below and to the left.
  for (int i = 0; i <= 5; ++i) {
    const double tx = x0 + (x1 - x0) * i / 5, ty = y1 - (y1 - y0) * i / 5;
    sheet.Stroke({tx, y1}, {tx, y1 + size}, w * 0.8);
    sheet.Stroke({x0 - size, ty}, {x0, ty}, w * 0.8);
    // The order of the draws is part of the chart: moving a glyph call changes all later glyphs
    // and the curve for the same seed. The grids draw nothing, and the legend draws last, so
    // neither alters the curve.
    DrawGlyphs(sheet, tx - size, y1 + size * 1.8, 2, size, draws);
    DrawGlyphs(sheet, x0 - size * 4.5, ty - size / 2, 3, size, draws);
  }
  DrawGlyphs(sheet, (x0 + x1) / 2 - size * 6, y0 - size * 3, 14, size * 1.3, draws);
  // A curve that rises and levels off.
  const double rate = 2 + 3 * draws.Next();
  Point last{x0, y1 - (y1 - y0) * 0.1};
  for (int i = 1; i <= 60; ++i) {
    const double t = i / 60.0;
    // Starts at a tenth of the height, where `last` was set, and stays below nine tenths: a rate
    // of 2 ends at 0.1 + 0.8 * 0.865 = 0.79. The curve thus never touches the top of the frame.
    const Point next{x0 + (x1 - x0) * t, y1 - (y1 - y0) * (0.1 + 0.8 * (1 - std::exp(-rate * t)))};
    sheet.Stroke(last, next, w * 1.5);
    last = next;
  }
  if (look.legend) {
    const double lx = x0 + (x1 - x0) * 0.6, ly = y0 + (y1 - y0) * 0.55;
    const double lw = (x1 - x0) * 0.3, lh = (y1 - y0) * 0.25;
    sheet.Stroke({lx, ly}, {lx + lw, ly}, 1.5);
    sheet.Stroke({lx, ly + lh}, {lx + lw, ly + lh}, 1.5);
    sheet.Stroke({lx, ly}, {lx, ly + lh}, 1.5);
    sheet.Stroke({lx + lw, ly}, {lx + lw, ly + lh}, 1.5);
    DrawGlyphs(sheet, lx + lw * 0.1, ly + lh * 0.3, 6, size, draws);
  }
  return {Point{x0, y0}, Point{x1, y0}, Point{x1, y1}, Point{x0, y1}};
}

void DrawText(Sheet& sheet, double x0, double y0, double x1, double y1, uint32_t seed) {
  Draws draws(seed);
  constexpr double kSize = 9;
  for (double y = y0; y + kSize <= y1; y += kSize * 1.6) {
    double x = x0;
    while (x < x1 - kSize * 3) {
      const int letters = 2 + draws.Below(7);
      // Cuts a word to the room left: with 30 to go, 30 / 7.2 allows 4 letters. The loop's
      // condition leaves room for at least 3, so a word has 2 or more and x always advances.
      const int fit = std::min(letters, static_cast<int>((x1 - x) / (kSize * 0.8)));
      DrawGlyphs(sheet, x, y, fit, kSize, draws);
      x += (fit + 1) * kSize * 0.8;
    }
  }
}

RgbPicture Photograph(const Sheet& sheet, const Camera& camera) {
  // Works backwards from image to sheet, so each image pixel gets a value however the mapping
  // stretches.
  const image_import::Homography to_sheet = camera.sheet_to_image.Inverse();
  const int w = camera.width, h = camera.height;
  std::vector<double> value(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double sum[3] = {0, 0, 0};
      for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
          // Four points a pixel, averaged below, which softens the sheet's edge against the table
          // as well as the ink.
          const Point p = to_sheet({x + 0.25 + 0.5 * i, y + 0.25 + 0.5 * j});
          const bool on = p.x >= 0 && p.y >= 0 && p.x <= sheet.width && p.y <= sheet.height;
          const double ink = on ? sheet.At(p.x, p.y) : 0;
          for (int c = 0; c < 3; ++c) {
            sum[c] += on ? kPaper[c] + (kInk[c] - kPaper[c]) * ink : camera.table[c];
          }
        }
      }
      // Full light at the top-left, falling mostly to the right: with a falloff of 0.4 the
      // top-right corner keeps about 0.72.
      const double light = 1 - camera.light_falloff * (0.7 * x / double(w) + 0.3 * y / double(h));
      for (int c = 0; c < 3; ++c) {
        value[(static_cast<size_t>(y) * w + x) * 3 + c] = sum[c] / 4 * light;
      }
    }
  }
  for (int pass = 0; pass < camera.blur; ++pass) {
    // A separate buffer, since each pixel needs its neighbours as they were before this pass.
    std::vector<double> blurred(value.size());
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int c = 0; c < 3; ++c) {
          double v = 0;
          for (int j = -1; j <= 1; ++j) {
            for (int i = -1; i <= 1; ++i) {
              // Edge pixels repeat outwards. The nine weights sum to 1, so even areas keep their
              // level right up to the border.
              const int sx = std::clamp(x + i, 0, w - 1), sy = std::clamp(y + j, 0, h - 1);
              v += (i == 0 ? 0.5 : 0.25) * (j == 0 ? 0.5 : 0.25) *
                   value[(static_cast<size_t>(sy) * w + sx) * 3 + c];
            }
          }
          blurred[(static_cast<size_t>(y) * w + x) * 3 + c] = v;
        }
      }
    }
    value = std::move(blurred);
  }
  // The seed is fixed, so pictures of the same size and noise setting get the same noise.
  Draws draws(7);
  RgbPicture picture{w, h, std::vector<uint8_t>(value.size())};
  // Four uniform draws sum to a mean of 2 with a standard deviation of 0.577; less 2 and times
  // 1.73, that is about 1, which makes `noise` the deviation in levels.
  for (size_t i = 0; i < value.size(); ++i) {
    // About normal noise: the sum of four uniform draws.
    const double noise =
        camera.noise * (draws.Next() + draws.Next() + draws.Next() + draws.Next() - 2) * 1.73;
    picture.rgb[i] = static_cast<uint8_t>(std::clamp(std::lround(value[i] + noise), 0L, 255L));
  }
  return picture;
}

Camera Tilted(const Sheet& sheet, int width, int height, double keystone, double turn_degrees,
              double fill) {
  const double across = width * fill;
  // The height follows the sheet's proportions at the mean of the top and bottom widths. A 600 x
  // 800 sheet seen 800 across with keystone 0.2 has a top of 640, a mean of 720 and a height of
  // 960.
  const double down = across * sheet.height / sheet.width * (1 - keystone / 2);
  const double cx = width / 2.0, cy = height / 2.0;
  Quad seen = {Point{cx - across / 2 * (1 - keystone), cy - down / 2},
               Point{cx + across / 2 * (1 - keystone), cy - down / 2},
               Point{cx + across / 2, cy + down / 2}, Point{cx - across / 2, cy + down / 2}};
  const double turn = turn_degrees * kPi / 180;
  for (Point& p : seen) {
    const double x = p.x - cx, y = p.y - cy;
    // Turns about the image's centre; as y runs down, a positive angle turns clockwise. Both
    // offsets are taken before p is overwritten.
    p = {cx + x * std::cos(turn) - y * std::sin(turn),
         cy + x * std::sin(turn) + y * std::cos(turn)};
  }
  const Quad corners = {Point{0, 0}, Point{double(sheet.width), 0},
                        Point{double(sheet.width), double(sheet.height)},
                        Point{0, double(sheet.height)}};
  Camera camera;
  // Both quads list their corners in the same order, as they are paired by index. Keystone must
  // stay below 1 and fill above 0, or the seen corners collapse and no mapping exists.
  camera.sheet_to_image = *image_import::Homography::FromQuads(corners, seen);
  camera.width = width;
  camera.height = height;
  return camera;
}

// Keeps the corner order, so the corners DrawChart returns, passed through a camera's
// sheet_to_image, are the true corners in its photograph.
Quad Mapped(const image_import::Homography& h, const Quad& q) {
  return {h(q[0]), h(q[1]), h(q[2]), h(q[3])};
}

image_import::DecodedImage Decoded(const RgbPicture& picture) {
  return {picture.width, picture.height, picture.rgb};
}

}  // namespace import_test
