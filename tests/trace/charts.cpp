#include "trace/charts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace charts {
namespace {

using trace::Vec;
constexpr double kPi = std::numbers::pi;

std::array<uint32_t, 16> StandardPalette() {
  return {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
          0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
}

Line Segment(Vec a, Vec b) {
  Line line;
  const int n = std::max(1, static_cast<int>(std::ceil((b - a).Length() * 4)));
  for (int i = 0; i <= n; ++i) line.push_back(a + (b - a) * (static_cast<double>(i) / n));
  return line;
}

Chart Start(const std::string& name) {
  Chart chart;
  chart.name = name;
  chart.palette = StandardPalette();
  return chart;
}

// The usual plot: x from 0 to 10 over its width, y from 0 to 100 over its height.
Axes PlotAxes(const Plot& plot) {
  Axes axes;
  axes.origin = {static_cast<double>(plot.left), static_cast<double>(plot.bottom)};
  axes.abscissa = {static_cast<double>(plot.right), static_cast<double>(plot.bottom)};
  axes.ordinate = {static_cast<double>(plot.left), static_cast<double>(plot.top)};
  axes.x0 = 0;
  axes.x1 = 10;
  axes.y0 = 0;
  axes.y1 = 100;
  return axes;
}

Chart GridChart(const std::string& name, uint8_t grid_colour = kLightGrey) {
  Chart chart = Start(name);
  const Plot plot;
  DrawFrameAndGrid(chart, plot, {kBlack, 2}, {grid_colour, 1}, 45);
  chart.axes = PlotAxes(plot);
  return chart;
}

// The curve of diagram values vy(vx) over the plot's x range.
Line ValueGraph(const Axes& axes, const std::function<double(double)>& vy, double vx1, double vx2) {
  Line line;
  for (double vx = vx1; vx <= vx2 + 1e-9; vx += (axes.x1 - axes.x0) / 4000) {
    line.push_back(axes.PixelOf(vx, vy(vx)));
  }
  return line;
}

}  // namespace

Vec Axes::PixelOf(double vx, double vy) const {
  const double fx = (vx - x0) / (x1 - x0);
  const double fy = log_y ? std::log10(vy / y0) / std::log10(y1 / y0) : (vy - y0) / (y1 - y0);
  return {origin.x + fx * (abscissa.x - origin.x), origin.y + fy * (ordinate.y - origin.y)};
}

Vec Chart::Turned(Vec flat) const {
  const double a = turned_degrees * kPi / 180;
  const Vec d = flat - Vec{320, 240};
  return {320 + d.x * std::cos(a) - d.y * std::sin(a), 240 + d.x * std::sin(a) + d.y * std::cos(a)};
}

Line Graph(const std::function<double(double)>& y, double x1, double x2) {
  Line line;
  for (double x = x1; x <= x2 + 1e-9; x += 0.05) line.push_back({x, y(x)});
  return line;
}

double Distance(const Line& line, Vec p) {
  double best = 1e9;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vec a = line[i], d = line[i + 1] - a;
    const double length2 = d.x * d.x + d.y * d.y;
    double t = length2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, (p - (a + d * t)).Length());
  }
  if (line.size() == 1) best = (p - line[0]).Length();
  return best;
}

// Every pixel whose centre lies within half the width of the line (a thin line's pixels at
// least touch it), where the pattern draws.
void Chart::Draw(const Line& line, const Pen& pen) {
  const double radius = std::max(pen.width_px / 2, 0.5);
  const int reach = static_cast<int>(std::ceil(radius)) + 1;
  double along = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (i > 0) along += (line[i] - line[i - 1]).Length();
    if (pen.dash_px > 0 && std::fmod(along, pen.dash_px + pen.gap_px) >= pen.dash_px) continue;
    const Vec c = line[i];
    for (int y = static_cast<int>(c.y) - reach; y <= static_cast<int>(c.y) + reach; ++y) {
      for (int x = static_cast<int>(c.x) - reach; x <= static_cast<int>(c.x) + reach; ++x) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        if ((Vec{double(x), double(y)} - c).Length() <= radius) {
          pixels[static_cast<size_t>(y) * kWidth + x] = pen.colour;
        }
      }
    }
  }
}

void DrawFrameAndGrid(Chart& chart, const Plot& plot, const Pen& frame, const Pen& grid,
                      int grid_px) {
  const double l = plot.left, t = plot.top, r = plot.right, b = plot.bottom;
  for (int x = plot.left + grid_px; x < plot.right - 2; x += grid_px) {
    chart.others.push_back(Segment({double(x), t}, {double(x), b}));
    chart.Draw(chart.others.back(), grid);
  }
  for (int y = plot.bottom - grid_px; y > plot.top + 2; y -= grid_px) {
    chart.others.push_back(Segment({l, double(y)}, {r, double(y)}));
    chart.Draw(chart.others.back(), grid);
  }
  for (const auto& [a, c] : {std::pair<Vec, Vec>{{l, t}, {r, t}},
                             {{r, t}, {r, b}},
                             {{r, b}, {l, b}},
                             {{l, b}, {l, t}}}) {
    chart.others.push_back(Segment(a, c));
    chart.Draw(chart.others.back(), frame);
  }
  // Ticks outside the frame and their labels' blocks, as a chart has them.
  for (int x = plot.left; x <= plot.right; x += grid_px) {
    chart.Draw(Segment({double(x), b}, {double(x), b + 6}), frame);
    chart.Draw(Segment({double(x) - 6, b + 14}, {double(x) + 6, b + 14}), {frame.colour, 5});
  }
  for (int y = plot.bottom; y >= plot.top; y -= grid_px) {
    chart.Draw(Segment({l - 6, double(y)}, {l, double(y)}), frame);
    chart.Draw(Segment({l - 26, double(y)}, {l - 14, double(y)}), {frame.colour, 5});
  }
}

Chart ThinSineOnGrid() {
  Chart chart = GridChart("thin sine on a grid");
  chart.curve = ValueGraph(
      chart.axes, [](double x) { return 50 + 38 * std::sin(x * 0.9); }, 0.3, 9.7);
  chart.Draw(chart.curve, {kBlue, 1});
  // A dark blue a scan gives, near the black of the frame.
  chart.palette[kBlue] = 0x0A0A6E;
  chart.pick = chart.curve[chart.curve.size() / 3];
  return chart;
}

Chart ThickParabolaToTheFrame() {
  Chart chart = GridChart("thick parabola to the frame");
  // From the left side up through the top: the trace ends at both.
  chart.curve = ValueGraph(
      chart.axes, [](double x) { return 10 + 1.2 * x * x; }, 0, 9);
  std::erase_if(chart.curve, [](Vec p) { return p.y < 35; });
  chart.Draw(chart.curve, {kRed, 3});
  chart.pick = chart.curve[chart.curve.size() / 2];
  return chart;
}

Chart DashedLine() {
  Chart chart = GridChart("dashed line");
  chart.curve = ValueGraph(
      chart.axes, [](double x) { return 85 - 7 * x; }, 0.5, 9.5);
  chart.Draw(chart.curve, {kGreen, 2, 9, 6});
  chart.pick = chart.curve[chart.curve.size() / 2];
  chart.pick = chart.pick + Vec{0, 0};
  return chart;
}

Chart DottedCurve() {
  Chart chart = GridChart("dotted curve");
  chart.curve = ValueGraph(
      chart.axes, [](double x) { return 20 + 60 * std::exp(-0.3 * x); }, 0.4, 9.6);
  chart.Draw(chart.curve, {kMagenta, 2, 2, 4});
  chart.pick = chart.curve[chart.curve.size() / 4];
  return chart;
}

Chart CrossingCurves() {
  Chart chart = GridChart("crossing curves");
  chart.curve = ValueGraph(
      chart.axes, [](double x) { return 50 + 30 * std::sin(x * 0.7); }, 0.3, 9.7);
  chart.Draw(chart.curve, {kRed, 2});
  // The other curve is drawn last, over the traced one at the crossings.
  chart.others.push_back(ValueGraph(
      chart.axes, [](double x) { return 50 + 30 * std::cos(x * 0.7); }, 0.3, 9.7));
  chart.Draw(chart.others.back(), {kBlue, 3});
  // Red and orange, as near as two inks of one chart often are.
  chart.palette[kRed] = 0xC81E1E;
  chart.palette[kBlue] = 0xE66E28;
  chart.pick = chart.curve[chart.curve.size() / 8];
  return chart;
}

Chart TwoColourChart() {
  Chart chart = GridChart("two colours", kBlack);
  for (uint8_t& p : chart.pixels) p = p == kWhite ? 1 : 0;
  chart.palette = {};
  chart.palette[1] = 0xFFFFFF;
  chart.curve = ValueGraph(
      chart.axes, [](double x) { return 15 + 70 * (1 - std::exp(-0.4 * x)); }, 0.2, 9.8);
  chart.Draw(chart.curve, {kBlack, 2});
  chart.pick = chart.curve[chart.curve.size() / 3];
  return chart;
}

Chart LogAxisChart() {
  Chart chart = Start("log axis");
  const Plot plot;
  chart.axes = PlotAxes(plot);
  chart.axes.log_y = true;
  chart.axes.y0 = 0.1;
  chart.axes.y1 = 1000;
  // Grid lines at 1, 2, ... 9 of every decade, each decade's first darker.
  for (double decade = 0.1; decade < 1000; decade *= 10) {
    for (int k = 1; k <= 9; ++k) {
      const double y = chart.axes.PixelOf(0, decade * k).y;
      if (y <= plot.top + 2) continue;
      chart.others.push_back(Segment({double(plot.left), y}, {double(plot.right), y}));
      chart.Draw(chart.others.back(), {k == 1 ? kDarkGrey : kLightGrey, 1});
    }
  }
  DrawFrameAndGrid(chart, plot, {kBlack, 2}, {kLightGrey, 1}, 54);
  chart.curve = ValueGraph(
      chart.axes, [](double x) { return 0.3 * std::exp(0.75 * x); }, 0.2, 9.6);
  chart.Draw(chart.curve, {kBlue, 2});
  chart.pick = chart.curve[chart.curve.size() / 2];
  return chart;
}

Chart IndicatorLoop() {
  Chart chart = GridChart("indicator loop");
  // A pressure-volume loop: a round top stroke and a flatter return, closed.
  const Vec c{330, 235};
  for (int i = 0; i <= 4000; ++i) {
    const double t = 2 * kPi * i / 4000;
    const double r = 1 + 0.25 * std::cos(2 * t);
    chart.curve.push_back(
        {c.x + 200 * r * std::cos(t), c.y - 120 * std::sin(t) * (1 + 0.3 * std::sin(t))});
  }
  double twice = 0;
  for (size_t i = 0; i + 1 < chart.curve.size(); ++i) {
    twice += chart.curve[i].x * chart.curve[i + 1].y - chart.curve[i + 1].x * chart.curve[i].y;
  }
  chart.area = std::abs(twice) / 2;
  chart.closed = true;
  chart.Draw(chart.curve, {kRed, 2});
  chart.pick = chart.curve[600];
  return chart;
}

Chart MarkedCurve() {
  Chart chart = GridChart("curve with markers");
  chart.curve = ValueGraph(
      chart.axes, [](double x) { return 50 + 35 * std::sin(x * 1.1); }, 0.2, 9.8);
  chart.Draw(chart.curve, {kRed, 2});
  // A filled square at every data point, seven pixels across, as many plots mark them.
  for (size_t i = 0; i < chart.curve.size(); i += kMarkerSpacing) {
    const int cx = trace::Round(chart.curve[i].x), cy = trace::Round(chart.curve[i].y);
    for (int y = cy - 3; y <= cy + 3; ++y) {
      for (int x = cx - 3; x <= cx + 3; ++x)
        chart.pixels[static_cast<size_t>(y) * kWidth + x] = kRed;
    }
  }
  chart.pick = chart.curve[chart.curve.size() / 3 + 100];
  return chart;
}

Chart CorneredLoop() {
  Chart chart = GridChart("cornered loop");
  // An outline of straight sides meeting at sharp corners, as a cycle's diagram has them.
  const std::vector<Vec> corners = {{150, 330}, {480, 350}, {520, 120}, {260, 90}, {200, 200}};
  for (size_t i = 0; i < corners.size(); ++i) {
    const Line side = Segment(corners[i], corners[(i + 1) % corners.size()]);
    chart.curve.insert(chart.curve.end(), side.begin(), side.end());
  }
  double twice = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vec a = corners[i], b = corners[(i + 1) % corners.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  chart.area = std::abs(twice) / 2;
  chart.closed = true;
  chart.Draw(chart.curve, {kMagenta, 2});
  chart.pick = {315, 340};
  return chart;
}

Chart TurnedChart() {
  Chart flat = ThinSineOnGrid();
  Chart chart = Start("turned 3 degrees");
  chart.turned_degrees = 3;
  const double a = 3 * kPi / 180, ca = std::cos(a), sa = std::sin(a);
  const Vec centre{320, 240};
  const auto turn = [&](Vec p) { return chart.Turned(p); };
  // Each pixel takes the colour of the flat chart's pixel that turns onto it.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Vec d = Vec{double(x), double(y)} - centre;
      const int fx = trace::Round(centre.x + d.x * ca + d.y * sa);
      const int fy = trace::Round(centre.y - d.x * sa + d.y * ca);
      if (fx >= 0 && fy >= 0 && fx < kWidth && fy < kHeight) {
        chart.pixels[static_cast<size_t>(y) * kWidth + x] = flat.At(fx, fy);
      }
    }
  }
  for (const Vec& p : flat.curve) chart.curve.push_back(turn(p));
  for (const Line& line : flat.others) {
    chart.others.emplace_back();
    for (const Vec& p : line) chart.others.back().push_back(turn(p));
  }
  chart.pick = turn(flat.pick);
  chart.axes = flat.axes;
  return chart;
}

Chart SteepStep() {
  Chart chart = GridChart("steep step");
  // Its rise is nearly straight and leans a few degrees: as long as a grid line, yet the curve's.
  chart.curve = ValueGraph(
      chart.axes, [](double x) { return 50 + 46 * std::tanh(8 * (x - 5)); }, 0.3, 9.7);
  chart.Draw(chart.curve, {kRed, 1});
  chart.pick = chart.curve[chart.curve.size() / 5];
  return chart;
}

Chart LeaningRise() {
  Chart chart = GridChart("leaning rise");
  // Its rise leans a few degrees off the grid's upright: a long straight line of its own colour.
  chart.curve = ValueGraph(
      chart.axes, [](double x) { return 50 + 46 * std::clamp((x - 5.4) / 0.2, -1.0, 1.0); }, 0.3,
      9.7);
  chart.Draw(chart.curve, {kRed, 2});
  chart.pick = chart.curve[chart.curve.size() / 5];
  return chart;
}

Chart StartOnAGridLine() {
  Chart chart = GridChart("start on a grid line", kBlack);
  // All black; the curve begins on a grid column (x 105), which goes on above it.
  const double start = (105.0 - chart.axes.origin.x) / 54;
  chart.curve = ValueGraph(
      chart.axes, [&](double x) { return 10 + 70 * std::exp(-(x - start) / 2.5); }, start, 9.7);
  chart.Draw(chart.curve, {kBlack, 2});
  chart.pick = chart.curve[chart.curve.size() / 3];
  return chart;
}

Chart ParabolaTouchingTheFrame() {
  Chart chart = GridChart("parabola touching the frame");
  // Its vertex lies on the bottom side, drawn over it: the curve goes on beyond the touch.
  chart.curve = ValueGraph(
      chart.axes, [](double x) { return 3.8 * (x - 4.5) * (x - 4.5); }, 0, 9.5);
  std::erase_if(chart.curve, [](Vec p) { return p.y < 35; });
  chart.Draw(chart.curve, {kMagenta, 2});
  chart.pick = chart.curve[chart.curve.size() * 2 / 3];
  return chart;
}

Chart SteepDottedCurve() {
  Chart chart = GridChart("steep dotted curve");
  // Square dots of two pixels, six apart, as a plotting tool dots a line; picked where the
  // curve rises steeply, a dot alone shows no way, the dots around it do.
  chart.curve = ValueGraph(
      chart.axes, [](double x) { return 50 + 45 * std::tanh(2 * (x - 5)); }, 0.4, 9.6);
  double along = 0;
  for (size_t i = 0; i < chart.curve.size(); ++i) {
    if (i > 0) along += (chart.curve[i] - chart.curve[i - 1]).Length();
    if (i > 0 && along < 6) continue;
    along = 0;
    const int x = static_cast<int>(std::floor(chart.curve[i].x - 0.5));
    const int y = static_cast<int>(std::floor(chart.curve[i].y - 0.5));
    for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
      chart.pixels[static_cast<size_t>(y + dy) * kWidth + x + dx] = kMagenta;
    }
  }
  const double pick_x = 5.2;
  chart.pick = chart.PixelOfValue(pick_x, 50 + 45 * std::tanh(2 * (pick_x - 5)));
  return chart;
}

Chart LoopingCurve() {
  Chart chart = GridChart("looping curve");
  // A trochoid: between its arches it turns back and crosses itself in a narrow loop, which the
  // trace goes round and on beyond.
  const charts::Plot plot;
  for (double t = 0.3; t <= 4 * kPi - 0.3; t += 0.002) {
    const double x = t - 1.6 * std::sin(t), y = 1.6 * std::cos(t);
    chart.curve.push_back({plot.left + (x + 0.5) / 13.5 * (plot.right - plot.left),
                           plot.bottom - (y + 1.8) / 3.6 * (plot.bottom - plot.top)});
  }
  chart.Draw(chart.curve, {kGreen, 2});
  chart.pick = chart.curve[chart.curve.size() / 4];
  return chart;
}

std::vector<Chart> AllCharts() {
  return {ThinSineOnGrid(),   ThickParabolaToTheFrame(),
          DashedLine(),       DottedCurve(),
          CrossingCurves(),   TwoColourChart(),
          LogAxisChart(),     IndicatorLoop(),
          CorneredLoop(),     TurnedChart(),
          SteepStep(),        LeaningRise(),
          StartOnAGridLine(), ParabolaTouchingTheFrame(),
          SteepDottedCurve(), LoopingCurve()};
}

}  // namespace charts
