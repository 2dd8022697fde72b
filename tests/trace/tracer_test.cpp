// The tracer on charts drawn from known functions: its points against the true centre lines,
// and beside it the averaging-window method many digitisers use, on the same pictures.
#include "trace/tracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "trace/charts.h"
#include "trace/plot_frame.h"

namespace {

using charts::Chart;
using trace::Point;
using trace::Vec;

constexpr double kOnCurvePx = 1.5;
constexpr double kOnTurnedCurvePx = 3.5;
// A stretch of the curve counts as covered where a point lies this near.
constexpr double kCoverPx = 6.0;
// Curve inside the plot: this far from its frame, where a trace may stop short of it.
constexpr double kInsidePx = 5.0;

Vec AsVec(Point p) {
  return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

struct Figures {
  size_t points = 0;
  size_t off_curve = 0;  // farther from the curve than allowed
  size_t on_others = 0;  // of those, on another curve, a grid line or an axis
  double covered = 0;    // share of the curve's extent inside the plot
};

Figures Measure(const Chart& chart, const std::vector<Point>& points) {
  Figures f;
  f.points = points.size();
  const double allowed = chart.turned_degrees != 0 ? kOnTurnedCurvePx : kOnCurvePx;
  for (const Point& p : points) {
    if (charts::Distance(chart.curve, AsVec(p)) <= allowed) continue;
    ++f.off_curve;
    if (std::any_of(chart.others.begin(), chart.others.end(),
                    [&](const charts::Line& l) { return charts::Distance(l, AsVec(p)) <= 1.5; }))
      ++f.on_others;
  }
  const charts::Plot plot;
  size_t inside = 0, covered = 0;
  double along = 1e9;
  for (size_t i = 0; i < chart.curve.size(); ++i) {
    if (i > 0) along += (chart.curve[i] - chart.curve[i - 1]).Length();
    if (along < 1.0) continue;  // a sample a pixel
    along = 0;
    const Vec c = chart.curve[i];
    // The frame of a turned chart turned with it; the frame's distance is measured unturned.
    const double a = -chart.turned_degrees * std::numbers::pi / 180;
    const Vec d = c - Vec{320, 240};
    const Vec flat{320 + d.x * std::cos(a) - d.y * std::sin(a),
                   240 + d.x * std::sin(a) + d.y * std::cos(a)};
    if (flat.x < plot.left + kInsidePx || flat.x > plot.right - kInsidePx ||
        flat.y < plot.top + kInsidePx || flat.y > plot.bottom - kInsidePx)
      continue;
    ++inside;
    if (std::any_of(points.begin(), points.end(),
                    [&](Point p) { return (AsVec(p) - c).Length() <= kCoverPx; }))
      ++covered;
  }
  f.covered = inside == 0 ? 0 : static_cast<double>(covered) / static_cast<double>(inside);
  return f;
}

double ColourDistance(uint32_t a, uint32_t b) {
  const auto part = [](uint32_t c, int shift) { return static_cast<double>((c >> shift) & 0xFF); };
  return std::hypot(part(a, 16) - part(b, 16), part(a, 8) - part(b, 8), part(a, 0) - part(b, 0));
}

// The averaging window: for each window of 10 columns, the mean position of the pixels within
// colour distance 120 of the picked colour.
std::vector<Point> AveragingWindow(const Chart& chart, Point picked) {
  constexpr int kWindowPx = 10;
  constexpr double kMostColourDistance = 120;
  const uint32_t colour = chart.palette[chart.At(picked.x, picked.y)];
  std::vector<Point> points;
  for (int x0 = 0; x0 < charts::kWidth; x0 += kWindowPx) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < charts::kHeight; ++y) {
      for (int x = x0; x < x0 + kWindowPx; ++x) {
        if (ColourDistance(chart.palette[chart.At(x, y)], colour) > kMostColourDistance) continue;
        sx += x;
        sy += y;
        ++n;
      }
    }
    if (n > 0) points.push_back({trace::Round(sx / n), trace::Round(sy / n)});
  }
  return points;
}

Point PickOf(const Chart& chart) {
  return {trace::Round(chart.pick.x), trace::Round(chart.pick.y)};
}

double LoopArea(const std::vector<Point>& points) {
  double twice = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point a = points[i], b = points[(i + 1) % points.size()];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::abs(twice) / 2;
}

class TraceOnChart : public testing::TestWithParam<Chart> {};

TEST_P(TraceOnChart, MeetsTheGoals) {
  const Chart& chart = GetParam();
  const std::vector<Point> points =
      trace::TraceCurve(chart.picture(), PickOf(chart).x, PickOf(chart).y);
  const Figures f = Measure(chart, points);
  ASSERT_GE(f.points, 20u);
  EXPECT_GE(static_cast<double>(f.points - f.off_curve), 0.98 * static_cast<double>(f.points))
      << f.off_curve << " of " << f.points << " points off the curve";
  EXPECT_EQ(f.on_others, 0u);
  EXPECT_GE(f.covered, 0.95);
  if (chart.closed) {
    EXPECT_NEAR(LoopArea(points), chart.area, 0.02 * chart.area);
  } else {
    EXPECT_LE(points.front().x, points.back().x) << "an open curve starts at its left end";
  }
}

INSTANTIATE_TEST_SUITE_P(Charts, TraceOnChart, testing::ValuesIn(charts::AllCharts()),
                         [](const testing::TestParamInfo<Chart>& param) {
                           std::string name = param.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// The figures the two methods reach on each chart, printed as a table; the tracer has fewer
// points off the curve and covers more on every one of them.
TEST(TraceAgainstAveragingWindow, FewerPointsOffTheCurveAndMoreCovered) {
  std::printf("%-30s %28s   %28s\n", "", "tracer", "averaging window");
  std::printf("%-30s %8s %8s %10s   %8s %8s %10s\n", "chart", "points", "off", "covered", "points",
              "off", "covered");
  size_t tracer_off = 0, window_off = 0;
  for (const Chart& chart : charts::AllCharts()) {
    const Figures t =
        Measure(chart, trace::TraceCurve(chart.picture(), PickOf(chart).x, PickOf(chart).y));
    const Figures w = Measure(chart, AveragingWindow(chart, PickOf(chart)));
    std::printf("%-30s %8zu %8zu %9.1f%%   %8zu %8zu %9.1f%%\n", chart.name.c_str(), t.points,
                t.off_curve, 100 * t.covered, w.points, w.off_curve, 100 * w.covered);
    const double t_share = static_cast<double>(t.off_curve) / static_cast<double>(t.points);
    const double w_share = static_cast<double>(w.off_curve) / static_cast<double>(w.points);
    EXPECT_LE(t_share, w_share) << chart.name;
    EXPECT_GE(t.covered, w.covered) << chart.name;
    tracer_off += t.off_curve;
    window_off += w.off_curve;
  }
  EXPECT_LT(tracer_off, window_off);
}

// Square markers on the curve are crossed straight as they came in, and the trace goes on
// to the curve's end beyond each; only points inside a marker may be off the curve.
TEST(TraceThroughMarkers, GoesOnBeyondEachMarker) {
  const Chart chart = charts::MarkedCurve();
  const auto points = trace::TraceCurve(chart.picture(), PickOf(chart).x, PickOf(chart).y);
  EXPECT_GE(Measure(chart, points).covered, 0.95);
  size_t off = 0;
  for (const Point& p : points) {
    if (charts::Distance(chart.curve, AsVec(p)) <= kOnCurvePx) continue;
    ++off;
    bool in_marker = false;
    for (size_t i = 0; i < chart.curve.size(); i += charts::kMarkerSpacing) {
      const Vec d = AsVec(p) - chart.curve[i];
      in_marker = in_marker || (std::abs(d.x) <= 4 && std::abs(d.y) <= 4);
    }
    EXPECT_TRUE(in_marker) << p.x << "," << p.y << " off the curve outside the markers";
  }
  EXPECT_LE(off * 20, points.size()) << "more than 5 % off the curve";
}

// The curve begins and ends in a marker: its ends are the markers' middles, not their far
// edges where the stroke stops.
TEST(TraceThroughMarkers, EndsAtTheMiddleOfAMarker) {
  const Chart chart = charts::MarkedCurve();
  const auto points = trace::TraceCurve(chart.picture(), PickOf(chart).x, PickOf(chart).y);
  ASSERT_GE(points.size(), 2u);
  EXPECT_LE((AsVec(points.front()) - chart.curve.front()).Length(), kOnCurvePx);
  EXPECT_LE((AsVec(points.back()) - chart.curve.back()).Length(), kOnCurvePx);
}

TEST(TraceSpacing, APointEveryStepOfCurveLength) {
  const Chart chart = charts::ThinSineOnGrid();
  for (const int step : {3, 5, 10}) {
    const auto points = trace::TraceCurve(chart.picture(), PickOf(chart).x, PickOf(chart).y, step);
    ASSERT_GT(points.size(), 10u);
    std::vector<double> gaps;
    for (size_t i = 1; i < points.size(); ++i) {
      gaps.push_back((AsVec(points[i]) - AsVec(points[i - 1])).Length());
    }
    std::sort(gaps.begin(), gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], step, 1.0) << "step " << step;
  }
}

// The picked pixel's colour, or the nearest stroke pixel's within 3 pixels.
TEST(PickedStroke, TheNearestStrokeWithinThreePixels) {
  std::vector<uint8_t> pixels(charts::kWidth * charts::kHeight, charts::kWhite);
  const auto put = [&](int x, int y, uint8_t c) { pixels[y * charts::kWidth + x] = c; };
  put(100, 100, charts::kRed);
  put(103, 100, charts::kBlue);
  const trace::Picture picture{charts::kWidth, charts::kHeight, pixels};
  struct Case {
    int x, y;
    std::optional<uint8_t> colour;
  } const cases[] = {
      {100, 100, charts::kRed},  {101, 100, charts::kRed}, {102, 100, charts::kBlue},
      {103, 103, charts::kBlue}, {100, 97, charts::kRed},  {100, 96, std::nullopt},
      {98, 98, charts::kRed},    {97, 97, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto stroke = trace::PickedStroke(picture, c.x, c.y);
    ASSERT_EQ(stroke.has_value(), c.colour.has_value()) << c.x << "," << c.y;
    if (stroke) {
      EXPECT_EQ(stroke->colour, *c.colour) << c.x << "," << c.y;
    }
  }
  EXPECT_TRUE(trace::TraceCurve(picture, 300, 300).empty());
}

// The outermost long lines bound the plot, the grid between them does not.
TEST(PlotFrame, TheOutermostLongLinesAroundThePick) {
  const Chart chart = charts::ThinSineOnGrid();
  const auto lines = trace::FindLongLines(chart.picture(), charts::kWhite);
  const trace::PlotFrame frame = trace::FindPlotFrame(lines, chart.pick);
  const charts::Plot plot;
  ASSERT_TRUE(frame.top && frame.bottom && frame.left && frame.right);
  EXPECT_NEAR(frame.top->offset, plot.top, 1.0);
  EXPECT_NEAR(frame.bottom->offset, plot.bottom, 1.0);
  EXPECT_NEAR(frame.left->offset, plot.left, 1.0);
  EXPECT_NEAR(frame.right->offset, plot.right, 1.0);
  EXPECT_GE(lines.size(), 4u + 2u) << "the grid lines are long lines too";
  EXPECT_FALSE(frame.Reached({330, 200}, 1.0));
  EXPECT_TRUE(frame.Reached({330, plot.bottom - 1.0}, 1.0));
}

}  // namespace
