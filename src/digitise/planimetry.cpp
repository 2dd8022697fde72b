// The steps of planimetry on the outline and the screen's pixels, which the command in
// planimeter.cpp runs.
#include "digitise/planimetry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "digitise/transform.h"
#include "gfx/gfx.h"
#include "hw/cp437.h"
#include "ui/number_text.h"

namespace digitise {
namespace {

int16_t RoundHalfEven(double value) {
  return static_cast<int16_t>(std::nearbyint(value));
}

bool OnSide(Corner a, Corner b, int x, int y) {
  const long cross =
      static_cast<long>(b.x - a.x) * (y - a.y) - static_cast<long>(b.y - a.y) * (x - a.x);
  return cross == 0 && x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) &&
         y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y);
}

// Columns at which the sides cross row y, sorted; between the first and second, the third
// and fourth, ... the row lies inside (even-odd rule, each side taken half-open in y).
std::vector<double> Crossings(const std::vector<Corner>& corners, int y) {
  std::vector<double> xs;
  const size_t n = corners.size();
  for (size_t i = 0; i < n; ++i) {
    const Corner a = corners[i];
    const Corner b = corners[(i + 1) % n];
    if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
      xs.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
  }
  std::sort(xs.begin(), xs.end());
  return xs;
}

bool Usable(const std::vector<Corner>& corners, int x, int y) {
  return StrictlyInside(corners, x, y) && gfx::GPoint(x, y) != kOutlineColour;
}

// The middle of the inside run of row y nearest to column cx, or the usable pixel nearest to
// that middle within the run.
std::optional<Corner> StartOnRow(const std::vector<Corner>& corners, int cx, int y) {
  const std::vector<double> xs = Crossings(corners, y);
  struct Run {
    double left, right, distance;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i + 1 < xs.size(); i += 2) {
    const double middle = (xs[i] + xs[i + 1]) / 2;
    runs.push_back({xs[i], xs[i + 1], std::fabs(middle - cx)});
  }
  std::sort(runs.begin(), runs.end(),
            [](const Run& a, const Run& b) { return a.distance < b.distance; });
  for (const Run& run : runs) {
    const int middle = static_cast<int>(std::lround((run.left + run.right) / 2));
    const int reach = static_cast<int>(run.right - run.left) + 1;
    for (int d = 0; d <= reach; ++d) {
      for (const int x : {middle - d, middle + d}) {
        if (x > run.left && x < run.right && Usable(corners, x, y)) {
          return Corner{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace

void Outline::Add(Corner c) {
  if (corners_.empty()) {
    sum_x_ = c.x;
    sum_y_ = c.y;
    min_x_ = max_x_ = c.x;
    min_y_ = max_y_ = c.y;
  } else {
    sum_x_ += c.x;
    sum_y_ += c.y;
    min_x_ = std::min(min_x_, c.x);
    max_x_ = std::max(max_x_, c.x);
    min_y_ = std::min(min_y_, c.y);
    max_y_ = std::max(max_y_, c.y);
  }
  corners_.push_back(c);
}

Corner Outline::Centre() const {
  const auto n = static_cast<double>(corners_.size());
  return {RoundHalfEven(sum_x_ / n), RoundHalfEven(sum_y_ / n)};
}

bool StrictlyInside(const std::vector<Corner>& corners, int x, int y) {
  const size_t n = corners.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    if (OnSide(corners[i], corners[(i + 1) % n], x, y)) return false;
  }
  const std::vector<double> xs = Crossings(corners, y);
  const auto right = std::count_if(xs.begin(), xs.end(), [x](double c) { return c > x; });
  return right % 2 == 1;
}

std::optional<Corner> FillStart(const Outline& outline) {
  const Corner centre = outline.Centre();
  const std::vector<Corner>& corners = outline.corners();
  if (StrictlyInside(corners, centre.x, centre.y)) return centre;
  // Rows in the order of their distance from the averaged row: cy, cy - 1, cy + 1, ...
  const int rows = outline.max_y() - outline.min_y();
  for (int i = 0; i <= 2 * rows; ++i) {
    const int y = centre.y + (i % 2 == 0 ? i / 2 : -(i + 1) / 2);
    if (y < outline.min_y() || y > outline.max_y()) continue;
    if (const auto start = StartOnRow(corners, centre.x, y)) return start;
  }
  return std::nullopt;
}

std::vector<int32_t> InsideByColumn(const Outline& outline) {
  const int left = outline.min_x();
  std::vector<int32_t> counts(static_cast<size_t>(outline.max_x() - left + 1), 0);
  // Row by row, so the cached read answers seven of every eight pixels from one byte.
  gfx::GPointCacheReset();
  for (int y = outline.min_y(); y <= outline.max_y(); ++y) {
    for (int x = left; x <= outline.max_x(); ++x) {
      if (gfx::GPointCached(x, y) == kOutlineColour) ++counts[static_cast<size_t>(x - left)];
    }
  }
  gfx::GPointCacheReset();
  return counts;
}

PlanimetryResults EvaluateOutline(const Outline& outline, const PixelCount& count) {
  const Corner centre = outline.Centre();
  float x2 = 0, x1 = 0, y2 = 0, y1 = 0;
  DiagramX(outline.max_x(), centre.y, x2);
  DiagramX(outline.min_x(), centre.y, x1);
  DiagramY(outline.max_y(), centre.x, y2);
  DiagramY(outline.min_y(), centre.x, y1);
  PlanimetryResults r;
  r.length = x2 - x1;
  r.height = std::fabs(y2 - y1);
  r.diagonal = static_cast<float>(std::sqrt(static_cast<double>(r.length) * r.length +
                                            static_cast<double>(r.height) * r.height));
  const double share = count.total > 0 ? static_cast<double>(count.inside) / count.total : 0.0;
  r.area = static_cast<float>(static_cast<double>(x2 - x1) * std::fabs(y2 - y1) * share);
  return r;
}

std::string ResultText(const PlanimetryResults& r) {
  return hw::Cp437("Länge:") + ui::NumberText(r.length) + hw::Cp437("  Höhe:") +
         ui::NumberText(r.height) + "  Diagonale:" + ui::NumberText(r.diagonal) +
         hw::Cp437("  Fläche:") + ui::NumberText(r.area);
}

}  // namespace digitise
