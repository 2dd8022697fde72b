// Fitting a frame's edges at the image's full resolution, near where the reduced copy found them.
#pragma once
#include <optional>

#include "import/decoded_image.h"
#include "import/homography.h"

namespace image_import {

// A straight line through `point` along the unit vector `direction`.
struct Line {
  Point point;
  Point direction;
};

// The centre line of the dark stroke that runs from about `from` to about `to`, within `reach`
// pixels of that segment: a line fitted to the stroke's centre across it at many places along it,
// leaving out the places where something crosses it (ticks, grid lines, a curve). Nothing when
// too few places show a stroke.
std::optional<Line> FitStroke(const DecodedImage& image, Point from, Point to, double reach);

// Whether a dark stroke runs from about `from` to about `to` (within `reach`): whether it shows
// across nearly all of the places looked at along it.
bool IsStroke(const DecodedImage& image, Point from, Point to, double reach);

// Where the stroke on `line` ends, searched within `reach` of `near` along it, going away from
// `inner` (a point well inside the stroke): where its ink falls to half.
std::optional<Point> StrokeEnd(const DecodedImage& image, const Line& line, Point inner, Point near,
                               double reach);

// Where two lines cross; nothing when they are about parallel.
std::optional<Point> Crossing(const Line& a, const Line& b);

}  // namespace image_import
