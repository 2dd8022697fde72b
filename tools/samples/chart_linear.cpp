// LINEAR.PCX: a heating curve on linear axes with a grid, in a palette of its own (cream
// paper, blue-grey grid), so that loading it visibly changes the colours.
#include <cmath>

#include "chart_frame.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "hw/cp437.h"
#include "samples.h"

namespace samples {

namespace {

constexpr int kGrid = 7;
constexpr int kCurve = 4;
constexpr int kRing = 9;
constexpr int kTitle = 1;

// 6-bit DAC colours for colour numbers 0..15. 2 and 3 keep their standard look, because the
// program's marks and fills use them on top of the picture; 0 and 1 too, because a 2-colour
// picture shown next is drawn in whatever colours 0 and 1 the last palette left.
constexpr int kPalette[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                 {46, 6, 6},   {42, 0, 42},  {42, 21, 0},  {40, 46, 54},
                                 {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                 {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 61, 54}};

double Temperature(double t_min) {
  return 20.0 + 70.0 * (1.0 - std::exp(-t_min / 2.5));
}

void LoadPalette() {
  for (int i = 0; i < 16; ++i) {
    gfx::SetPaletteRegister(i, i);
    gfx::SetDacColour(i, kPalette[i][0], kPalette[i][1], kPalette[i][2]);
  }
}

}  // namespace

TrueData DrawLinearChart() {
  LoadPalette();
  const Chart chart{{0, 10, 88, 568, false}, {0, 100, 400, 72, false}};
  DrawFrame(chart, {.x = {EvenScale(1, 10, kGrid)},
                    .y = EvenScale(10, 10, kGrid),
                    .title = hw::Cp437("Aufheizkurve eines Wasserbades"),
                    .title_centre = 328,
                    .title_colour = kTitle,
                    .x_name = hw::Cp437("t in min"),
                    .y_name = hw::Cp437("T in °C"),
                    .y_name_y = 38,
                    .y_name_column = 12});

  std::vector<PointD> curve;
  for (int i = 0; i <= 100; ++i) curve.push_back(chart.Pixel(i / 10.0, Temperature(i / 10.0)));
  DrawCurve(curve, kCurve);
  MarkReferences(chart, kRing);

  TrueData truth("LINEAR.PCX: heating curve T = 20 + 70 (1 - exp(-t / 2.5))");
  truth.Calibration(chart);
  truth.CurveColour(kCurve);
  for (int i : {5, 10, 20, 40, 60, 80, 100}) {
    truth.Point(curve[static_cast<size_t>(i)], i / 10.0, Temperature(i / 10.0));
  }
  return truth;
}

}  // namespace samples
