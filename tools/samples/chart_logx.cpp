// LOGX.PCX: the frequency response of a low-pass filter over three decades (1 to 1000 Hz) on
// a logarithmic abscissa, in the standard palette.
#include <cmath>

#include "chart_frame.h"
#include "gfx/gfx.h"
#include "hw/cp437.h"
#include "samples.h"

namespace samples {

namespace {

constexpr int kMinorGrid = 7;
constexpr int kDecadeGrid = 8;
constexpr int kCurve = 1;
constexpr int kRing = 12;

double Gain_dB(double f_hz) {
  return 46.0 - 10.0 * std::log10(1.0 + (f_hz / 40.0) * (f_hz / 40.0));
}

}  // namespace

TrueData DrawLogXChart() {
  const Chart chart{{1, 1000, 80, 560, true}, {0, 50, 400, 80, false}};
  // Unlabelled ticks at 2 .. 9 of each decade, labelled ones at the decades.
  Scale minor{.grid = kMinorGrid};
  Scale decades{.grid = kDecadeGrid};
  for (double decade = 1; decade <= 1000; decade *= 10) {
    decades.values.push_back(decade);
    decades.labels.push_back(Label(decade));
    if (decade < 1000) {
      for (int k = 2; k <= 9; ++k) minor.values.push_back(k * decade);
    }
  }
  DrawFrame(chart, {.x = {minor, decades},
                    .y = EvenScale(10, 5, kMinorGrid),
                    .title = hw::Cp437("Frequenzgang eines Tiefpasses"),
                    .x_name = hw::Cp437("f in Hz"),
                    .y_name = hw::Cp437("A in dB")});

  // Samples evenly spaced in log f, 60 per decade, so that 2, 10, 40, 100 and 500 Hz fall
  // close to vertices; the true data use the vertices themselves.
  std::vector<PointD> curve;
  std::vector<double> frequencies;
  for (int i = 0; i <= 180; ++i) {
    const double f = std::pow(10.0, i / 60.0);
    frequencies.push_back(f);
    curve.push_back(chart.Pixel(f, Gain_dB(f)));
  }
  DrawCurve(curve, kCurve);
  MarkReferences(chart, kRing);

  TrueData truth("LOGX.PCX: low-pass gain A = 46 - 10 lg(1 + (f / 40)^2) dB");
  truth.Calibration(chart);
  truth.CurveColour(kCurve);
  for (size_t i : {0u, 18u, 60u, 96u, 120u, 162u, 180u}) {
    truth.Point(curve[i], frequencies[i], Gain_dB(frequencies[i]));
  }
  return truth;
}

}  // namespace samples
