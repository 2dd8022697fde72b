#include "trace/tracer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "trace/plot_frame.h"

namespace trace {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
// Each move goes this far before the centre is found again across the stroke.
constexpr double kMovePx = 2.0;
// The look-ahead: rays this long in a fan around the way the trace goes.
constexpr int kRayPx = 5;
constexpr int kRayHits = 3;  // a ray with fewer of its pixels on the stroke leads off it
constexpr double kFanDegrees = 50.0;
constexpr double kFanStepDegrees = 5.0;
// The fan prefers the straight way: at a crossing of its own colour the curve goes straight on.
constexpr double kTurnCost = 0.03;  // ray hits per degree of turn
// Where the fan finds no way on, a sharper turn is a corner (an indicator loop's), when a
// longer ray runs that way on the stroke, nearly all of it.
constexpr double kMostCornerDegrees = 150.0;
constexpr int kCornerRayPx = 7;
constexpr int kCornerRayHits = 6;
// A gap is searched for in a cone that widens this much per pixel ahead.
constexpr double kGapSpread = 0.35;
// How much of a move's own direction the trace takes on: the momentum that carries it
// through crossings.
constexpr double kFollow = 0.6;
constexpr double kMostHalfWidthPx = 8.0;
// A stroke across this much wider than it is where it was picked is a crossing.
constexpr double kCrossingExtraPx = 2.5;
constexpr double kMostShiftPx = 1.0;
// The moves back to where the way into a crossing is taken from.
constexpr size_t kChordMoves = 5;
constexpr int kMostMoves = 6000;
// Along a grid line of its own colour that it meets at a slant, a curve is hidden for longer
// than a gap: the trace goes on straight as it came, this far at most.
constexpr double kMostCoastPx = 80.0;
// A curve that touches a side of the frame stays this many moves beside it at most.
constexpr int kMostFrameMoves = 30;
// A stroke through the pick shorter than this, both ways, is a dot or a dash of a pattern.
constexpr int kShortestRunPx = 8;
// Moves over pixels passed long before, in a row, before a trace counts as going round again.
constexpr int kMostRetracedMoves = 6;

double Wrap(double angle) {
  return std::remainder(angle, 2 * kPi);
}

// A cut across the stroke.
struct Section {
  double centre = 0;  // along the cross direction, from the point looked from
  double width = 0;
};

// The stroke's extent across `angle` through p: its run of pixels nearest p, sampled at half
// pixels. None when the stroke is not within two pixels.
std::optional<Section> MeasureAcross(const Mask& mask, Vec p, double angle) {
  const Vec side = Across(angle);
  const auto on = [&](double t) { return mask.On(p + side * t); };
  std::optional<double> hit;
  for (double t = 0; t <= 2.0 && !hit; t += 0.5) {
    if (on(t))
      hit = t;
    else if (on(-t))
      hit = -t;
  }
  if (!hit) return std::nullopt;
  double low = *hit, high = *hit;
  while (low - 0.5 >= -kMostHalfWidthPx && on(low - 0.5)) low -= 0.5;
  while (high + 0.5 <= kMostHalfWidthPx && on(high + 0.5)) high += 0.5;
  return Section{(low + high) / 2, high - low + 1};
}

class Walker {
 public:
  Walker(const Mask& mask, const PlotFrame& frame, double width)
      : mask_(mask),
        frame_(frame),
        width_(width),
        visited_(static_cast<size_t>(mask.picture().width) * mask.picture().height, 0) {}

  enum class End { kStroke, kLoop };

  // Centres from `start` on, `start` first.
  End Walk(Vec start, double angle, int pass, std::vector<Vec>& path);
  // The centres beside a side of the frame where the curve touched it and went on.
  const std::vector<Vec>& Touches() const { return touches_; }

 private:
  // q moved across `way` towards the stroke's centre, where the stroke is as wide as it is; at
  // a crossing or over a marker, q as it is (`wide`): straight on.
  Vec Centred(Vec q, double way, bool& wide) const {
    const auto section = MeasureAcross(mask_, q, way);
    wide = section && section->width > width_ + kCrossingExtraPx;
    if (!section || wide) return q;
    // A cut that takes in the edge of a marker or a crossing would pull the trace aside: a move
    // follows the stroke's bend only so far.
    return q + Across(way) * std::clamp(section->centre, -kMostShiftPx, kMostShiftPx);
  }
  // The way on: the fan's best ray, or none where the stroke breaks off ahead.
  std::optional<double> Ahead(Vec p, double angle) const;
  // The way on at a corner: the least turn beyond the fan that a corner ray runs along.
  std::optional<double> Corner(Vec p, double angle) const;
  // Where the stroke goes on beyond a gap, straight ahead within the cone.
  std::optional<Vec> AcrossGap(Vec p, double angle) const;
  bool HiddenAhead(Vec p, double angle) const {
    const Vec q = p + Direction(angle) * kMovePx, side = Across(angle);
    return mask_.Hidden(q) || mask_.Hidden(q + side) || mask_.Hidden(q - side);
  }
  // The move of this pass that went over p's pixel long before, or of the other pass away from
  // where both began; -1 where none did.
  int Retraced(Vec p, int pass, int move);

  const Mask& mask_;
  const PlotFrame& frame_;
  double width_;
  // Per pixel: the pass (1, 2) and move that went over it first, as pass * kMostMoves + move.
  std::vector<int> visited_;
  Vec start_;
  std::vector<Vec> touches_;
};

std::optional<double> Walker::Ahead(Vec p, double angle) const {
  std::optional<double> best;
  double best_score = 0;
  for (double turn = -kFanDegrees; turn <= kFanDegrees; turn += kFanStepDegrees) {
    const double a = angle + turn * kDegree;
    const Vec d = Direction(a);
    int hits = 0;
    for (int k = 1; k <= kRayPx; ++k) hits += mask_.On(p + d * k) ? 1 : 0;
    if (hits < kRayHits) continue;
    const double score = hits - kTurnCost * std::abs(turn);
    if (!best || score > best_score) {
      best = a;
      best_score = score;
    }
  }
  return best;
}

std::optional<double> Walker::Corner(Vec p, double angle) const {
  for (double turn = kFanDegrees + kFanStepDegrees; turn <= kMostCornerDegrees;
       turn += kFanStepDegrees) {
    for (const double sign : {1.0, -1.0}) {
      const double a = angle + sign * turn * kDegree;
      const Vec d = Direction(a);
      int hits = 0;
      for (int k = 1; k <= kCornerRayPx; ++k) hits += mask_.On(p + d * k) ? 1 : 0;
      if (hits < kCornerRayHits) continue;
      // Not back along the way the trace came.
      const Vec end = p + d * kCornerRayPx;
      if (visited_[static_cast<size_t>(Round(end.y)) * mask_.picture().width + Round(end.x)] != 0)
        continue;
      // The ray runs along a stroke as wide as this one, in its middle: a marker's edge is none.
      const auto there = MeasureAcross(mask_, end, a);
      if (!there || there->width > width_ + kCrossingExtraPx || std::abs(there->centre) > 1.5)
        continue;
      return a;
    }
  }
  return std::nullopt;
}

std::optional<Vec> Walker::AcrossGap(Vec p, double angle) const {
  const Vec d = Direction(angle), side = Across(angle);
  for (int k = 2; k <= kMostGapPx + 1; ++k) {
    const double reach = 1.0 + kGapSpread * k;
    for (double t = 0; t <= reach; t += 0.5) {
      for (const double s : {t, -t}) {
        const Vec q = p + d * k + side * s;
        if (mask_.On(q))
          return Vec{static_cast<double>(Round(q.x)), static_cast<double>(Round(q.y))};
      }
    }
  }
  return std::nullopt;
}

int Walker::Retraced(Vec p, int pass, int move) {
  const int x = Round(p.x), y = Round(p.y);
  int& cell = visited_[static_cast<size_t>(y) * mask_.picture().width + x];
  const int now = pass * kMostMoves + move;
  if (cell == 0) {
    cell = now;
    return -1;
  }
  // The other pass meets this one near where both began: that is no going round.
  const bool other_pass = cell / kMostMoves != pass;
  const bool retraced = other_pass ? (p - start_).Length() > 2 * width_ + 4 : now - cell > 10;
  return retraced ? cell % kMostMoves : -1;
}

Walker::End Walker::Walk(Vec start, double angle, int pass, std::vector<Vec>& path) {
  start_ = start;
  path.push_back(start);
  Vec p = start;
  double travelled = 0;
  double coasted = 0;
  int retraced = 0;
  int retraced_from = 0;  // the earliest move the retraced pixels had
  bool was_wide = false;
  // Where the trace began to go over a line that hides the curve: a coast that does not come
  // back to the stroke ran on along a line the curve ended on, and is no part of it.
  size_t coast_from = 0;
  // Where the trace came to the frame: a curve that touches a side and leaves it again goes
  // on; one that stays there ran into the side, and its moves along it are no part of it.
  size_t frame_from = 0;
  int frame_moves = 0;
  // Where the trace went into the wide stretch it is in (a marker, a crossing).
  size_t wide_from = 0, wide_to = 0;  // and the last wide move
  const auto stopped = [&] {
    if (coasted > 0) path.resize(std::min(path.size(), coast_from));
    if (frame_moves > 0) path.resize(std::min(path.size(), frame_from));
    // A curve that ends in a marker ends at its middle, not at the far edge.
    if (coasted == 0 && frame_moves == 0 && wide_from > 0 && wide_to + 2 >= path.size() &&
        wide_from < path.size()) {
      const Vec middle = (path[wide_from] + path.back()) * 0.5;
      path.resize(wide_from);
      path.push_back(middle);
    }
    return End::kStroke;
  };
  for (int move = 1; move < kMostMoves; ++move) {
    Vec q;
    double way = angle;
    bool coasting = false;
    bool wide = false;
    if (const auto ahead = Ahead(p, angle)) {
      way = *ahead;
      q = Centred(p + Direction(way) * kMovePx, way, wide);
    } else if (const auto corner = Corner(p, angle)) {
      way = *corner;
      q = Centred(p + Direction(way) * kMovePx, way, wide);
      // The new way at once: momentum would carry the trace off the stroke.
      angle = way;
    } else if (coasted < kMostCoastPx && HiddenAhead(p, angle)) {
      q = p + Direction(angle) * kMovePx;
      if (coasted == 0) coast_from = path.size();
      coasted += kMovePx;
      coasting = true;
    } else if (const auto beyond = AcrossGap(p, angle)) {
      way = std::atan2(beyond->y - p.y, beyond->x - p.x);
      q = Centred(*beyond, way, wide);
    } else {
      return stopped();
    }
    if (!mask_.picture().Inside(Round(q.x), Round(q.y))) return stopped();
    if (frame_.Reached(q, width_ / 2 + 0.5)) {
      if (frame_moves == 0) frame_from = path.size();
      if (++frame_moves > kMostFrameMoves) return stopped();
    } else if (frame_moves > 0) {
      touches_.insert(touches_.end(), path.begin() + static_cast<std::ptrdiff_t>(frame_from),
                      path.end());
      frame_moves = 0;
    }
    if (const int earlier = Retraced(q, pass, move); earlier >= 0) {
      retraced_from = retraced == 0 ? earlier : std::min(retraced_from, earlier);
      if (++retraced >= kMostRetracedMoves) {
        path.resize(path.size() - (kMostRetracedMoves - 1));
        // Back over its own first moves: the loop closed a little beside where it began.
        const bool closed = pass == 1 && retraced_from <= 2 * kMostRetracedMoves;
        return closed ? End::kLoop : End::kStroke;
      }
    } else {
      retraced = 0;
    }
    const Vec moved = q - p;
    if (!coasting) coasted = 0;
    // Through a crossing or a marker the trace keeps the way it came in: the way of the
    // stroke a little before it, which the edge of the crossing did not pull aside yet.
    if (wide && !was_wide && path.size() > kChordMoves) {
      const Vec chord = path.back() - path[path.size() - 1 - kChordMoves];
      angle = std::atan2(chord.y, chord.x);
    }
    if (!wide && moved.Length() > 0.01) {
      angle += kFollow * Wrap(std::atan2(moved.y, moved.x) - angle);
    }
    if (wide && !was_wide) wide_from = path.size();
    if (wide) wide_to = path.size();
    was_wide = wide;
    travelled += moved.Length();
    path.push_back(q);
    p = q;
    if (pass == 1 && travelled > 6 * width_ + 20 && (p - start).Length() < width_ + 2.0) {
      path.pop_back();
      return End::kLoop;
    }
  }
  return End::kStroke;
}

// The way the stroke runs at p: the line through p that stays longest on it both ways.
double StrokeAngle(const Mask& mask, Vec p) {
  double best_angle = 0;
  int best = -1;
  for (double degrees = 0; degrees < 180; degrees += 5) {
    const double a = degrees * kDegree;
    const Vec d = Direction(a), side = Across(a);
    int run = 0;
    for (const double sign : {1.0, -1.0}) {
      for (int k = 1; k <= 15; ++k) {
        const Vec q = p + d * (sign * k);
        if (!mask.On(q) && !mask.On(q + side) && !mask.On(q - side)) break;
        ++run;
      }
    }
    if (run > best) {
      best = run;
      best_angle = a;
    }
  }
  if (best >= kShortestRunPx) return best_angle;
  // A dot or a short dash shows no way by itself: the pieces of the stroke around it do, the
  // way they spread most.
  double n = 0, mx = 0, my = 0, xx = 0, yy = 0, xy = 0;
  for (int dy = -kMostGapPx; dy <= kMostGapPx; ++dy) {
    for (int dx = -kMostGapPx; dx <= kMostGapPx; ++dx) {
      if (dx * dx + dy * dy > kMostGapPx * kMostGapPx || !mask.On(p + Vec{double(dx), double(dy)}))
        continue;
      n += 1;
      mx += dx;
      my += dy;
      xx += dx * dx;
      yy += dy * dy;
      xy += dx * dy;
    }
  }
  if (n < 2) return best_angle;
  mx /= n;
  my /= n;
  return 0.5 * std::atan2(2 * (xy / n - mx * my), (xx / n - mx * mx) - (yy / n - my * my));
}

// A point every `step` of length along the path, its start first.
std::vector<Point> Spaced(const std::vector<Vec>& path, double step, bool closed) {
  std::vector<Point> points;
  if (path.empty()) return points;
  const auto add = [&](Vec v) {
    const Point pt{Round(v.x), Round(v.y)};
    if (points.empty() || !(points.back() == pt)) points.push_back(pt);
  };
  add(path.front());
  double since = 0;  // length since the last point
  for (size_t i = 1; i < path.size(); ++i) {
    const Vec from = path[i - 1];
    const Vec piece = path[i] - from;
    const double length = piece.Length();
    double at = 0;
    while (since + (length - at) >= step) {
      at += step - since;
      since = 0;
      add(from + piece * (at / length));
    }
    since += length - at;
  }
  // An open curve's last point is its end, unless the last one is close to it.
  if (!closed && since > step / 2) add(path.back());
  return points;
}

}  // namespace

std::optional<Stroke> PickedStroke(const Picture& picture, int x, int y) {
  if (!picture.Inside(x, y)) return std::nullopt;
  const uint8_t background = BackgroundColour(picture);
  std::optional<Stroke> nearest;
  int nearest_distance = 0;
  for (int dy = -kMostPickDistancePx; dy <= kMostPickDistancePx; ++dy) {
    for (int dx = -kMostPickDistancePx; dx <= kMostPickDistancePx; ++dx) {
      const int distance = dx * dx + dy * dy;
      if (distance > kMostPickDistancePx * kMostPickDistancePx) continue;
      if (!picture.Inside(x + dx, y + dy) || picture.At(x + dx, y + dy) == background) continue;
      if (!nearest || distance < nearest_distance) {
        nearest = Stroke{{x + dx, y + dy}, picture.At(x + dx, y + dy)};
        nearest_distance = distance;
      }
    }
  }
  return nearest;
}

std::vector<Point> TraceCurve(const Picture& picture, int x, int y, int step_px) {
  const auto stroke = PickedStroke(picture, x, y);
  if (!stroke || step_px < 1) return {};
  Vec seed{static_cast<double>(stroke->pixel.x), static_cast<double>(stroke->pixel.y)};
  const std::vector<StraightLine> lines = FindLongLines(picture, BackgroundColour(picture));
  const std::vector<bool> hidden = PixelsOfOtherLines(picture, stroke->colour, lines, seed);
  const Mask mask(picture, stroke->colour, &hidden);
  const double angle = StrokeAngle(mask, seed);
  if (const auto across = MeasureAcross(mask, seed, angle)) {
    seed = seed + Across(angle) * across->centre;
  }
  // The stroke's width is the middle one of cuts along it near the pick: a marker or a
  // crossing there makes a few of them wider than the stroke.
  std::vector<double> widths;
  for (const double along : {-8.0, -4.0, 0.0, 4.0, 8.0}) {
    if (const auto across = MeasureAcross(mask, seed + Direction(angle) * along, angle)) {
      widths.push_back(across->width);
    }
  }
  std::sort(widths.begin(), widths.end());
  const double width =
      widths.empty() ? 1.0 : std::min(widths[widths.size() / 2], 2 * kMostHalfWidthPx);
  const PlotFrame frame = FindPlotFrame(lines, seed);
  Walker walker(mask, frame, width);
  std::vector<Vec> forward;
  if (walker.Walk(seed, angle, 1, forward) == Walker::End::kLoop) {
    return Spaced(forward, step_px, true);
  }
  std::vector<Vec> backward;
  walker.Walk(seed, angle + kPi, 2, backward);
  std::vector<Vec> path(backward.rbegin(), backward.rend());
  path.insert(path.end(), forward.begin() + 1, forward.end());
  if (path.back().x < path.front().x) std::reverse(path.begin(), path.end());
  std::vector<Point> points = Spaced(path, step_px, false);
  // Where the curve touches a side, the side hides or joins it: no point is taken where the
  // stroke's edge meets the side's.
  std::erase_if(points, [&](Point p) {
    const Vec v{static_cast<double>(p.x), static_cast<double>(p.y)};
    return frame.Reached(v, width + 1.0) &&
           std::any_of(walker.Touches().begin(), walker.Touches().end(),
                       [&](Vec t) { return (t - v).Length() <= width + step_px; });
  });
  return points;
}

}  // namespace trace
