/*
 * Draws the parts of a sample chart through gfx, with Axis::Pixel turning diagram values into
 * screen positions. Grid lines and ticks round its result the same way, so both land on the same
 * pixel for the same value. Curves and reference marks take positions already in pixels. Text goes
 * by columns eight pixels wide, so a label may shift sideways from the place asked for.
 */
#include "chart.h"

#include <cmath>
#include <cstdio>

#include "gfx/gfx.h"

namespace samples {

namespace {

constexpr int kArrowOvershoot_px = 18;
constexpr int kTick_px = 5;

void Line(PointD a, PointD b, int colour) {
  gfx::GLine(Round(a.x), Round(a.y), Round(b.x), Round(b.y), colour);
}

// Columns count from 1: pixels 16 to 23 all give column 3.
int TextColumn(int x_left) {
  return x_left / 8 + 1;
}

}  // namespace

// Interpolates linearly, or in log10 for a log axis: with values 1 to 1000 on pixels 100 to 400,
// value 10 gives t = 1/3 and pixel 200. The two reference values must differ, and a log axis needs
// positive values. Values outside the range are extrapolated, not clamped.
double Axis::Pixel(double value) const {
  const double t =
      log ? (std::log10(value) - std::log10(value0)) / (std::log10(value1) - std::log10(value0))
          : (value - value0) / (value1 - value0);
  return pixel0 + t * (pixel1 - pixel0);
}

int Round(double value) {
  return static_cast<int>(std::lround(value));
}

void DrawGridX(const Chart& chart, const std::vector<double>& values, int colour) {
  for (double v : values) {
    const int px = Round(chart.x.Pixel(v));
    gfx::GLine(px, chart.y.pixel0, px, chart.y.pixel1, colour);
  }
}

void DrawGridY(const Chart& chart, const std::vector<double>& values, int colour) {
  for (double v : values) {
    const int py = Round(chart.y.Pixel(v));
    gfx::GLine(chart.x.pixel0, py, chart.x.pixel1, py, colour);
  }
}

void DrawAxes(const Chart& chart, int colour) {
  const PointD origin = chart.Origin();
  // Screen y grows downwards, so the ordinate's arrow subtracts the overshoot. The arrow heads
  // assume axes running right and up.
  const PointD x_end{chart.AbscissaPoint().x + kArrowOvershoot_px, origin.y};
  const PointD y_end{origin.x, chart.OrdinatePoint().y - kArrowOvershoot_px};
  Line(origin, x_end, colour);
  Line(origin, y_end, colour);
  Line(x_end, {x_end.x - 7, x_end.y - 3}, colour);
  Line(x_end, {x_end.x - 7, x_end.y + 3}, colour);
  Line(y_end, {y_end.x - 3, y_end.y + 7}, colour);
  Line(y_end, {y_end.x + 3, y_end.y + 7}, colour);
}

void DrawTicksX(const Chart& chart, const std::vector<double>& values,
                const std::vector<std::string>& labels, int colour) {
  const int py = chart.y.pixel0;
  for (size_t i = 0; i < values.size(); ++i) {
    const int px = Round(chart.x.Pixel(values[i]));
    gfx::GLine(px, py, px, py + kTick_px, colour);
    // Labels may be fewer than values; the remaining ticks stay bare.
    if (i < labels.size()) TextCentred(px, py + kTick_px + 4, labels[i], colour);
  }
}

void DrawTicksY(const Chart& chart, const std::vector<double>& values,
                const std::vector<std::string>& labels, int colour) {
  const int px = chart.x.pixel0;
  for (size_t i = 0; i < values.size(); ++i) {
    const int py = Round(chart.y.Pixel(values[i]));
    gfx::GLine(px - kTick_px, py, px, py, colour);
    if (i < labels.size()) TextRight(px - kTick_px - 3, py - 8, labels[i], colour);
  }
}

void MarkReference(PointD pixel, int colour) {
  // An octagon of radius 6 leaves the crossing of the axes itself free to be clicked.
  constexpr double kPi = 3.14159265358979323846;
  constexpr double kRadius_px = 6.5;
  for (int k = 0; k < 8; ++k) {
    // Starting at 22.5 degrees puts flat sides, not corners, across the axes, at 6.5 * cos(22.5°),
    // about 6 pixels from the centre.
    const double a0 = kPi / 8 + k * kPi / 4;
    const double a1 = a0 + kPi / 4;
    Line({pixel.x + kRadius_px * std::cos(a0), pixel.y + kRadius_px * std::sin(a0)},
         {pixel.x + kRadius_px * std::cos(a1), pixel.y + kRadius_px * std::sin(a1)}, colour);
  }
}

void DrawCurve(const std::vector<PointD>& pixels, int colour) {
  // A square pen: every pixel within one step of the ideal line is inked, so a point of the
  // curve stays on it even after the sheet has been turned.
  for (size_t i = 1; i < pixels.size(); ++i) {
    // Each segment is drawn nine times, shifted by up to one pixel each way. Fewer than two points
    // draw nothing.
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        gfx::GLine(Round(pixels[i - 1].x) + dx, Round(pixels[i - 1].y) + dy,
                   Round(pixels[i].x) + dx, Round(pixels[i].y) + dy, colour);
      }
    }
  }
}

void TextCentred(int x_centre, int y, std::string_view cp437, int colour) {
  const int width_px = static_cast<int>(cp437.size()) * 8;
  // Adding 4 rounds to the nearest column. Three characters centred on 100 give 92 and column 12,
  // which spans pixels 88 to 111.
  gfx::GTextOver(y, TextColumn(x_centre - width_px / 2 + 4), cp437, colour);
}

void TextRight(int x_right, int y, std::string_view cp437, int colour) {
  const int width_px = static_cast<int>(cp437.size()) * 8;
  // Rounding down keeps the text from passing x_right: three characters ending at 100 start at
  // pixel 72 and stop before 96.
  gfx::GTextOver(y, TextColumn(x_right - width_px), cp437, colour);
}

std::string Label(double value) {
  char text[32];
  // %g keeps six significant digits and turns to an exponent for large values: 0.50 gives 0.5,
  // 1000000 gives 1e+06.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace samples
