#include "import/frame_refine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace image_import {
namespace {

// A place across the stroke counts only where the stroke is at least this much darker than
// the paper beside it (of 255).
constexpr double kLeastInk = 12;
// The part of the profile round its darkest point that is taken for the stroke.
constexpr double kStrokeShare = 0.25;
constexpr int kFewestPlaces = 8;
constexpr double kDrawnShare = 0.7;
// How far a line's centre may stray from straight (pixels).
constexpr double kMostWander = 1.5;

// The image's brightness at a point (pixel centres at +0.5), bilinear, edges repeated.
double Brightness(const DecodedImage& image, double x, double y) {
  const double fx = std::clamp(x - 0.5, 0.0, image.width - 1.0);
  const double fy = std::clamp(y - 0.5, 0.0, image.height - 1.0);
  const int x0 = std::min(static_cast<int>(fx), image.width - 2 < 0 ? 0 : image.width - 2);
  const int y0 = std::min(static_cast<int>(fy), image.height - 2 < 0 ? 0 : image.height - 2);
  const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
  const double ax = fx - x0, ay = fy - y0;
  auto at = [&](int px, int py) {
    const uint8_t* p = image.Row(py) + static_cast<size_t>(px) * 3;
    return (p[0] + p[1] + p[2]) / 3.0;
  };
  return (at(x0, y0) * (1 - ax) + at(x1, y0) * ax) * (1 - ay) +
         (at(x0, y1) * (1 - ax) + at(x1, y1) * ax) * ay;
}

// The ink (darkness under the paper's) of the profile across `base` along `normal`, one sample
// a pixel from -reach to +reach.
std::vector<double> Profile(const DecodedImage& image, Point base, Point normal, int reach) {
  std::vector<double> values(static_cast<size_t>(2 * reach + 1));
  for (int k = -reach; k <= reach; ++k) {
    values[static_cast<size_t>(k + reach)] =
        Brightness(image, base.x + k * normal.x, base.y + k * normal.y);
  }
  const size_t n = values.size();
  const double paper = std::max((values[0] + values[1]) / 2, (values[n - 1] + values[n - 2]) / 2);
  for (double& v : values) v = std::max(0.0, paper - v);
  return values;
}

// The stroke's centre's offset along the profile, or nothing when no lone stroke is there.
std::optional<double> StrokeCentre(const std::vector<double>& ink, int reach) {
  const size_t n = ink.size();
  if (n < 7) return std::nullopt;
  const auto darkest = std::max_element(ink.begin() + 2, ink.end() - 2);
  const double peak = *darkest;
  if (peak < kLeastInk) return std::nullopt;
  const size_t at = static_cast<size_t>(darkest - ink.begin());
  size_t first = at, last = at;
  while (first > 0 && ink[first - 1] > kStrokeShare * peak) --first;
  while (last + 1 < n && ink[last + 1] > kStrokeShare * peak) ++last;
  // Ink from the stroke on to an end of the profile: something crosses it there. A line
  // beside it, paper between, is no crossing.
  if (first < 2 || last + 2 >= n) return std::nullopt;
  double sum = 0, moment = 0;
  for (size_t i = first; i <= last; ++i) {
    const double w = ink[i] - kStrokeShare * peak / 2;
    sum += w;
    moment += w * (static_cast<double>(i) - reach);
  }
  return moment / sum;
}

// The total least squares line through the points.
Line FitLine(const std::vector<Point>& points) {
  double mx = 0, my = 0;
  for (const Point& p : points) mx += p.x, my += p.y;
  mx /= static_cast<double>(points.size());
  my /= static_cast<double>(points.size());
  double sxx = 0, sxy = 0, syy = 0;
  for (const Point& p : points) {
    sxx += (p.x - mx) * (p.x - mx);
    sxy += (p.x - mx) * (p.y - my);
    syy += (p.y - my) * (p.y - my);
  }
  const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
  return {{mx, my}, {std::cos(angle), std::sin(angle)}};
}

double Offset(const Line& line, Point p) {
  return (p.x - line.point.x) * -line.direction.y + (p.y - line.point.y) * line.direction.x;
}

}  // namespace

std::optional<Line> FitStroke(const DecodedImage& image, Point from, Point to, double reach) {
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  if (length < 4) return std::nullopt;
  const Point along{(to.x - from.x) / length, (to.y - from.y) / length};
  const Point normal{-along.y, along.x};
  const int half = static_cast<int>(std::ceil(reach));
  const int places = std::clamp(static_cast<int>(length / 2), 16, 300);
  std::vector<Point> points;
  for (int i = 0; i < places; ++i) {
    const double t = length * (0.06 + 0.88 * (i + 0.5) / places);
    const Point base{from.x + t * along.x, from.y + t * along.y};
    const std::optional<double> centre = StrokeCentre(Profile(image, base, normal, half), half);
    if (centre) points.push_back({base.x + *centre * normal.x, base.y + *centre * normal.y});
  }
  // A drawn line shows along nearly all of its length; the aligned strokes of text (a
  // margin, a row of letters' feet) only along part of it.
  if (static_cast<int>(points.size()) < kFewestPlaces ||
      static_cast<double>(points.size()) < kDrawnShare * places) {
    return std::nullopt;
  }
  // Places that something near the stroke pulled aside are left out, a few times over.
  Line line = FitLine(points);
  for (int round = 0; round < 3; ++round) {
    std::vector<double> residuals;
    for (const Point& p : points) residuals.push_back(std::abs(Offset(line, p)));
    std::vector<double> sorted = residuals;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                     sorted.end());
    const double limit = std::max(0.4, 3.0 * 1.4826 * sorted[sorted.size() / 2]);
    std::vector<Point> kept;
    for (size_t i = 0; i < points.size(); ++i) {
      if (residuals[i] <= limit) kept.push_back(points[i]);
    }
    if (static_cast<int>(kept.size()) < kFewestPlaces || kept.size() == points.size()) break;
    points = std::move(kept);
    line = FitLine(points);
  }
  // The direction points from `from` towards `to`.
  if (line.direction.x * along.x + line.direction.y * along.y < 0) {
    line.direction = {-line.direction.x, -line.direction.y};
  }
  return line;
}

bool IsStroke(const DecodedImage& image, Point from, Point to, double reach) {
  constexpr int kPlaces = 24;
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  if (length < 4) return false;
  const Point normal{-(to.y - from.y) / length, (to.x - from.x) / length};
  const int half = static_cast<int>(std::ceil(reach));
  // Looked at in an order that spreads the first places over the whole length, so that a line
  // of text is given up early.
  const int most_missed = static_cast<int>((1 - kDrawnShare) * kPlaces);
  int missed = 0;
  std::vector<Point> centres;  // along, across
  for (int k = 0; k < kPlaces; ++k) {
    const int i = (k * 7) % kPlaces;
    const double t = (i + 0.5) / kPlaces;
    const Point base{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
    const std::optional<double> centre = StrokeCentre(Profile(image, base, normal, half), half);
    if (centre) {
      centres.push_back({t * length, *centre});
    } else if (++missed > most_missed) {
      return false;
    }
  }
  // A drawn line's centre keeps to a straight line at nearly all places (a label or a tick's
  // end beside it aside); the strokes of letters, at their tops and feet, wander across it.
  std::vector<Point> kept = centres;
  for (const double limit : {2 * kMostWander, kMostWander}) {
    if (static_cast<double>(kept.size()) < kDrawnShare * kPlaces) return false;
    double mt = 0, mc = 0;
    for (const Point& c : kept) mt += c.x, mc += c.y;
    mt /= static_cast<double>(kept.size());
    mc /= static_cast<double>(kept.size());
    double stt = 0, stc = 0;
    for (const Point& c : kept) stt += (c.x - mt) * (c.x - mt), stc += (c.x - mt) * (c.y - mc);
    const double slope = stt > 0 ? stc / stt : 0;
    std::vector<Point> near;
    for (const Point& c : centres) {
      if (std::abs(c.y - mc - slope * (c.x - mt)) <= limit) near.push_back(c);
    }
    kept = std::move(near);
  }
  return static_cast<double>(kept.size()) >= kDrawnShare * kPlaces;
}

std::optional<Point> StrokeEnd(const DecodedImage& image, const Line& line, Point inner, Point near,
                               double reach) {
  const Point d = line.direction;
  const Point normal{-d.y, d.x};
  const int half = static_cast<int>(std::ceil(reach));
  auto position = [&](Point p) { return (p.x - line.point.x) * d.x + (p.y - line.point.y) * d.y; };
  const double start = position(inner), end = position(near);
  const double sign = end >= start ? 1 : -1;
  auto ink_at = [&](double t) {
    const Point base{line.point.x + t * d.x, line.point.y + t * d.y};
    const std::vector<double> ink = Profile(image, base, normal, half);
    double sum = 0;
    // Only the middle of the profile: a tick or a crossing line beside the stroke is not it.
    for (int k = -2; k <= 2; ++k) sum += ink[static_cast<size_t>(half + k)];
    return sum;
  };
  // The stroke's own ink, from the part between `inner` and the end.
  std::vector<double> inks;
  for (int i = 1; i <= 15; ++i) inks.push_back(ink_at(start + (end - start) * (0.2 + 0.04 * i)));
  std::nth_element(inks.begin(), inks.begin() + 7, inks.end());
  const double full = inks[7];
  if (full < kLeastInk) return std::nullopt;
  const double step = 0.25;
  double t = end - sign * reach, previous = ink_at(t);
  if (previous < full / 2) return std::nullopt;
  for (double walked = 0; walked <= 2 * reach; walked += step) {
    const double next_t = t + sign * step;
    const double next = ink_at(next_t);
    if (next < full / 2) {
      const double share = (previous - full / 2) / (previous - next);
      const double at = t + sign * step * share;
      return Point{line.point.x + at * d.x, line.point.y + at * d.y};
    }
    t = next_t;
    previous = next;
  }
  return std::nullopt;
}

std::optional<Point> Crossing(const Line& a, const Line& b) {
  const double cross = a.direction.x * b.direction.y - a.direction.y * b.direction.x;
  if (std::abs(cross) < 0.2) return std::nullopt;
  const double dx = b.point.x - a.point.x, dy = b.point.y - a.point.y;
  const double t = (dx * b.direction.y - dy * b.direction.x) / cross;
  return Point{a.point.x + t * a.direction.x, a.point.y + t * a.direction.y};
}

}  // namespace image_import
