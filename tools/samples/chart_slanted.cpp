// SLANTED.PCX: the indicator diagram of an ideal Otto cycle (pressure over volume), a closed
// crescent-like loop for planimetry, scanned with the sheet turned by 2 degrees.
#include <cmath>

#include "chart_frame.h"
#include "gfx/gfx.h"
#include "hw/cp437.h"
#include "samples.h"
#include "slant.h"

namespace samples {

namespace {

constexpr double kSlant_deg = 2.0;
constexpr int kGrid = 7;
constexpr int kCurve = 4;
constexpr int kRing = 9;

// Compression ratio 8, isentropic exponent 1.4, 800 ccm at the bottom dead centre.
constexpr double kKappa = 1.4;
constexpr double kVolumeMax = 800.0;
constexpr double kVolumeMin = 100.0;
constexpr double kPressureStart = 1.0;
constexpr double kPressurePeak = 45.0;
constexpr int kStepsPerStroke = 60;

struct Value {
  double v = 0;
  double p = 0;
};

// The loop 1-2-3-4-1: compression, heat at constant volume, expansion, exhaust.
std::vector<Value> OttoLoop() {
  const double ratio = std::pow(kVolumeMax / kVolumeMin, kKappa);
  const double compressed = kPressureStart * ratio;
  const double expanded = kPressurePeak / ratio;
  std::vector<Value> loop;
  auto stroke = [&](double v_from, double v_to, double p_at_min) {
    for (int i = 0; i < kStepsPerStroke; ++i) {
      const double v = v_from + (v_to - v_from) * i / kStepsPerStroke;
      loop.push_back({v, p_at_min * std::pow(kVolumeMin / v, kKappa)});
    }
  };
  stroke(kVolumeMax, kVolumeMin, compressed);
  stroke(kVolumeMin, kVolumeMax, kPressurePeak);
  loop.push_back({kVolumeMax, expanded});
  loop.push_back({kVolumeMax, kPressureStart});
  return loop;
}

// Shoelace over the drawn polygon: the area the outline encloses, in ccm times bar.
double LoopArea(const std::vector<Value>& loop) {
  double twice = 0;
  for (size_t i = 0; i + 1 < loop.size(); ++i) {
    twice += loop[i].v * loop[i + 1].p - loop[i + 1].v * loop[i].p;
  }
  twice += loop.back().v * loop.front().p - loop.front().v * loop.back().p;
  return std::fabs(twice) / 2;
}

}  // namespace

TrueData DrawSlantedChart() {
  const Chart chart{{0, 1000, 96, 576, false}, {0, 50, 400, 80, false}};
  DrawFrame(chart, IndicatorFrame(hw::Cp437("Indikatordiagramm (Otto-Prozess)"),
                                  EvenScale(200, 5, kGrid), EvenScale(10, 5, kGrid)));

  const std::vector<Value> loop = OttoLoop();
  std::vector<PointD> outline;
  for (const Value& value : loop) outline.push_back(chart.Pixel(value.v, value.p));
  outline.push_back(outline.front());
  DrawCurve(outline, kCurve);
  MarkReferences(chart, kRing);
  TurnScreen(kSlant_deg, kPaper);

  // Pixels as the turned scan shows them; values as drawn.
  TrueData truth("SLANTED.PCX: ideal Otto cycle (compression ratio 8, kappa 1.4), turned by " +
                 Label(kSlant_deg) + " degrees");
  truth.AxisDivision('x', false);
  truth.AxisDivision('y', false);
  truth.Reference("origin", Turn(chart.Origin(), kSlant_deg), chart.x.value0, chart.y.value0);
  truth.Reference("abscissa", Turn(chart.AbscissaPoint(), kSlant_deg), chart.x.value1,
                  chart.y.value0);
  truth.Reference("ordinate", Turn(chart.OrdinatePoint(), kSlant_deg), chart.x.value0,
                  chart.y.value1);
  truth.CurveColour(kCurve);
  for (size_t i : {0u, 30u, 59u, 60u, 75u, 90u, 120u, 121u}) {
    truth.Point(Turn(outline[i], kSlant_deg), loop[i].v, loop[i].p);
  }
  truth.Area(LoopArea(loop));
  return truth;
}

}  // namespace samples
