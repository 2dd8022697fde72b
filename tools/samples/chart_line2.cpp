// LINE2.PCX: a plain line chart of a measurement series in two colours (one plane). The paper
// is colour 1 and the ink colour 0, as a scanner stores black lines on white paper.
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
  gfx::GBox(0, 0, 639, 479, kPaper2);

  std::vector<double> x_ticks, y_ticks;
  std::vector<std::string> x_labels, y_labels;
  for (int i = 0; i <= 10; ++i) {
    x_ticks.push_back(10.0 * i);
    x_labels.push_back(Label(10.0 * i));
    y_ticks.push_back(i);
    y_labels.push_back(Label(i));
  }
  DrawAxes(chart, kInk2);
  DrawTicksX(chart, x_ticks, x_labels, kInk2);
  DrawTicksY(chart, y_ticks, y_labels, kInk2);
  TextCentred(320, 30, hw::Cp437("Messreihe"), kInk2);
  TextRight(632, 432, hw::Cp437("s in m"), kInk2);
  gfx::GTextOver(46, 11, hw::Cp437("F in kN"), kInk2);

  std::vector<PointD> curve;
  for (int i = 0; i <= 10; ++i) curve.push_back(chart.Pixel(10.0 * i, kSeries[i]));
  DrawCurve(curve, kInk2);
  for (const PointD& point : curve) {
    gfx::GFrame(Round(point.x) - 3, Round(point.y) - 3, Round(point.x) + 3, Round(point.y) + 3,
                kInk2);
  }
  MarkReference(chart.Origin(), kInk2);
  MarkReference(chart.AbscissaPoint(), kInk2);
  MarkReference(chart.OrdinatePoint(), kInk2);

  TrueData truth("LINE2.PCX: measurement series, ink colour 0 on paper colour 1");
  truth.Calibration(chart);
  truth.CurveColour(kInk2);
  for (int i = 0; i <= 10; i += 2) {
    truth.Point(curve[static_cast<size_t>(i)], 10.0 * i, kSeries[i]);
  }
  return truth;
}

}  // namespace samples
