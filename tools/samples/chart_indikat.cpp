// INDIKAT.PCX: the indicator diagram of a piston engine (pressure over volume), a fat, rounded
// loop drawn unslanted on linear axes, large enough that planimetry's outline pixels matter
// little against its area.
#include <cmath>

#include "chart_frame.h"
#include "gfx/gfx.h"
#include "hw/cp437.h"
#include "samples.h"

namespace samples {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kGrid = 7;
constexpr int kCurve = 4;
constexpr int kRing = 9;

// Sinusoidal piston motion between 110 and 550 ccm; the pressure follows the crank angle with
// its first two harmonics, peaking just after the top dead centre.
constexpr double kVolumeMean = 330.0;
constexpr double kVolumeSwing = 220.0;
constexpr double kPressureMean = 20.0;
constexpr double kPressureSine = 12.0;
constexpr double kPressureCosine = 8.0;
constexpr double kPressureSecond = 2.0;

constexpr int kDrawSteps = 360;
constexpr int kAreaSteps = 36000;
constexpr int kCorners = 60;

struct Value {
  double v = 0;
  double p = 0;
};

// Crank angle 0 is the bottom dead centre; the loop runs clockwise (compression below).
Value AtCrank(double angle) {
  return {kVolumeMean + kVolumeSwing * std::cos(angle),
          kPressureMean - kPressureSine * std::sin(angle) - kPressureCosine * std::cos(angle) +
              kPressureSecond * std::sin(2 * angle)};
}

double Angle(int step, int steps) {
  return 2 * kPi * step / steps;
}

// Shoelace over a fine polygon of the model curve, in ccm times bar.
double LoopArea() {
  double twice = 0;
  Value last = AtCrank(0);
  for (int i = 1; i <= kAreaSteps; ++i) {
    const Value next = AtCrank(Angle(i, kAreaSteps));
    twice += last.v * next.p - next.v * last.p;
    last = next;
  }
  return std::fabs(twice) / 2;
}

PointD Rounded(PointD pixel) {
  return {double(Round(pixel.x)), double(Round(pixel.y))};
}

}  // namespace

TrueData DrawIndicatorChart() {
  const Chart chart{{0, 600, 96, 576, false}, {0, 40, 400, 80, false}};
  DrawFrame(chart, IndicatorFrame(hw::Cp437("Indikatordiagramm einer Kolbenmaschine"),
                                  EvenScale(100, 6, kGrid), EvenScale(5, 8, kGrid)));

  std::vector<PointD> outline;
  for (int i = 0; i <= kDrawSteps; ++i) {
    const Value value = AtCrank(Angle(i, kDrawSteps));
    outline.push_back(chart.Pixel(value.v, value.p));
  }
  DrawCurve(outline, kCurve);
  MarkReferences(chart, kRing);

  TrueData truth(
      "INDIKAT.PCX: piston engine, V = 330 + 220 cos a, "
      "p = 20 - 12 sin a - 8 cos a + 2 sin 2a");
  truth.Note("corner PX PY: a pixel on the outline to click for planimetry, in loop order");
  truth.Calibration(chart);
  truth.CurveColour(kCurve);
  for (int i = 0; i < kDrawSteps; i += kDrawSteps / 8) {
    const Value value = AtCrank(Angle(i, kDrawSteps));
    truth.Point(outline[static_cast<size_t>(i)], value.v, value.p);
  }
  truth.Area(LoopArea());
  for (int i = 0; i < kCorners; ++i) {
    const Value value = AtCrank(Angle(i, kCorners));
    truth.Corner(Rounded(chart.Pixel(value.v, value.p)));
  }
  return truth;
}

}  // namespace samples
