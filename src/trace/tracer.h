// Follows the curve through a picked pixel and gives the points a fast user would click on it:
// one every `step_px` of curve length at the stroke's centre, from the open curve's end nearer
// the left edge to its other end, or once round a closed loop from where it was picked.
#pragma once
#include <optional>
#include <vector>

#include "trace/picture.h"

namespace trace {

inline constexpr int kDefaultStepPx = 5;
// How far from the picked pixel a stroke may be.
inline constexpr int kMostPickDistancePx = 3;
// The longest gap of a dashed or dotted line, and of a crossing, that a trace goes over.
inline constexpr int kMostGapPx = 12;

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// The colour of the stroke picked at (x, y): the pixel's own, or that of the nearest stroke
// pixel within kMostPickDistancePx; none on the background.
struct Stroke {
  Point pixel;
  uint8_t colour = 0;
};
std::optional<Stroke> PickedStroke(const Picture& picture, int x, int y);

// Nothing when no stroke is there.
std::vector<Point> TraceCurve(const Picture& picture, int x, int y, int step_px = kDefaultStepPx);

}  // namespace trace
