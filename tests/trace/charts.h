// Test charts drawn from known functions into a picture of palette indices, with the true
// centre lines of what was drawn, so that a trace can be measured against them.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "trace/picture.h"

namespace charts {

inline constexpr int kWidth = 640, kHeight = 480;
// The standard sixteen colours' numbers, as the picture holds them.
enum Colour : uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kRed = 4,
  kMagenta = 5,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightRed = 12,
  kWhite = 15,
};

using Line = std::vector<trace::Vec>;  // a centre line, points at most a pixel apart

// How a stroke is drawn: its width and, for a dashed or dotted line, its pattern along it.
struct Pen {
  uint8_t colour = kBlack;
  double width_px = 1;
  double dash_px = 0;  // 0: solid
  double gap_px = 0;
};

// The chart's calibration: three reference pixels and their values, a log or linear ordinate.
struct Axes {
  trace::Vec origin, abscissa, ordinate;
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  bool log_y = false;

  // The pixel a diagram value stands at, on an unturned chart.
  trace::Vec PixelOf(double vx, double vy) const;
};

struct Chart {
  std::string name;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight, kWhite);
  std::array<uint32_t, 16> palette{};  // 0xRRGGBB
  Line curve;                          // the one a trace follows
  std::vector<Line> others;            // other curves, the grid, the frame and the axes
  trace::Vec pick;                     // where a person clicks on the curve
  bool closed = false;
  double turned_degrees = 0;
  double area = 0;  // a closed curve's, in square pixels
  Axes axes;

  trace::Picture picture() const { return {kWidth, kHeight, pixels}; }
  // A pixel of the chart as drawn flat, where the turned scan shows it.
  trace::Vec Turned(trace::Vec flat) const;
  // The pixel a diagram value stands at on this chart, turned or not.
  trace::Vec PixelOfValue(double vx, double vy) const { return Turned(axes.PixelOf(vx, vy)); }
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * kWidth + x]; }
  void Draw(const Line& line, const Pen& pen);
};

// Test parameters show as their names.
inline void PrintTo(const Chart& chart, std::ostream* os) {
  *os << chart.name;
}

// The plot area every chart shares: its frame and the grid inside it.
struct Plot {
  int left = 60, top = 40, right = 600, bottom = 430;
};

// The curve y(x) for x from x1 to x2, densely sampled.
Line Graph(const std::function<double(double)>& y, double x1, double x2);

// A frame of `pen` around the plot and grid lines `grid_px` apart in `grid`.
void DrawFrameAndGrid(Chart& chart, const Plot& plot, const Pen& frame, const Pen& grid,
                      int grid_px);

// The charts: thin and thick strokes on a grid, dashed and dotted lines, two curves crossing
// in different colours, one colour for everything, a log axis, a round loop and one of
// straight sides, a turned scan.
std::vector<Chart> AllCharts();
Chart ThinSineOnGrid();
Chart ThickParabolaToTheFrame();
Chart DashedLine();
Chart DottedCurve();
Chart CrossingCurves();
Chart TwoColourChart();
Chart LogAxisChart();
Chart IndicatorLoop();
Chart CorneredLoop();
// A step whose rise is nearly vertical.
Chart SteepStep();
// A step whose rise leans a few degrees.
Chart LeaningRise();
// One colour for everything, and the curve begins on a grid line.
Chart StartOnAGridLine();
// A parabola whose vertex touches the plot's bottom side.
Chart ParabolaTouchingTheFrame();
// A dotted curve picked where it is steep.
Chart SteepDottedCurve();
// An open curve that crosses itself in a narrow loop.
Chart LoopingCurve();
// Not among AllCharts: inside its markers the trace goes straight, a little off the curve.
// A marker stands at every kMarkerSpacing-th point of its curve.
inline constexpr size_t kMarkerSpacing = 240;
Chart MarkedCurve();
Chart TurnedChart();

// The distance from p to the line.
double Distance(const Line& line, trace::Vec p);

}  // namespace charts
