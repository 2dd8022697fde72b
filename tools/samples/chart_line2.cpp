// LINE2.PCX: a plain line chart of a measurement series in two colours (one plane). The paper
// is colour 1 and the ink colour 0, as a scanner stores black lines on white paper.
#include "chart_frame.h"
#include "gfx/gfx.h"
#include "hw/cp437.h"
#include "samples.h"

namespace samples {

namespace {

constexpr int kPaper2 = 1;
constexpr int kInk2 = 0;
constexpr double kSeries[] = {1.0, 2.5, 3.2, 5.1, 4.6, 6.0, 7.4, 6.8, 8.1, 8.9, 9.4};

}  // namespace

TrueData DrawLine2Chart() {
  const Chart chart{{0, 100, 80, 560, false}, {0, 10, 400, 80, false}};
  DrawFrame(chart, {.paper = kPaper2,
                    .ink = kInk2,
                    .x = {EvenScale(10, 10)},
                    .y = EvenScale(1, 10),
                    .title = hw::Cp437("Messreihe"),
                    .x_name = hw::Cp437("s in m"),
                    .y_name = hw::Cp437("F in kN")});

  std::vector<PointD> curve;
  for (int i = 0; i <= 10; ++i) curve.push_back(chart.Pixel(10.0 * i, kSeries[i]));
  DrawCurve(curve, kInk2);
  for (const PointD& point : curve) {
    gfx::GFrame(Round(point.x) - 3, Round(point.y) - 3, Round(point.x) + 3, Round(point.y) + 3,
                kInk2);
  }
  MarkReferences(chart, kInk2);

  TrueData truth("LINE2.PCX: measurement series, ink colour 0 on paper colour 1");
  truth.Calibration(chart);
  truth.CurveColour(kInk2);
  for (int i = 0; i <= 10; i += 2) {
    truth.Point(curve[static_cast<size_t>(i)], 10.0 * i, kSeries[i]);
  }
  return truth;
}

}  // namespace samples
