#include "import/frame_find.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "import/frame_refine.h"

namespace image_import {
namespace {

// The search runs on a copy reduced by a whole factor to at most this many pixels on its long
// side; the edges are then fitted at full resolution.
constexpr int kSearchSide = 1024;
// A dark line: darker by this share than the paper at both sides, at one of these distances.
constexpr double kLineContrast = 0.08;
constexpr float kLeastDarkening = 6;
constexpr int kSideDistances[] = {2, 4, 7};
// A paper's edge: a step by this share of the lighter side's brightness.
constexpr float kLeastStep = 24;
constexpr float kStepContrast = 0.2f;
// A paper's edge about parallel to the axis it is taken with (slopes differ by at most this),
// and the corner it moves by at most this share of the plot's diagonal.
constexpr double kMostEdgeTurn = 0.15;
constexpr double kMostPerspective = 0.15;
// Lines are found this far from upright or level (a turned scan or a photo's keystone).
constexpr double kSteepest = 0.27;
constexpr size_t kMostLines = 96;
constexpr size_t kMostPeaks = 1500;
// Of the frames made up of the lines found, at most this many are fitted at full resolution.
constexpr int kMostRefined = 64;
constexpr int64_t kMostBoxWork = 20'000'000;
// A side of a frame is drawn over at least this share of its length; the shorter stretches
// beside a corner that tell what kind of corner it is, over this share.
constexpr double kSideCovered = 0.85;
constexpr double kCornerCovered = 0.8;
// An axis may break for this many pixels of the reduced copy (a JPEG's blocks, a dot).
constexpr int kAxisGap = 3;
constexpr double kAxisCovered = 0.9;
// Frames whose areas differ by less than this share are about as large.
constexpr double kSameSize = 0.05;

// The image's brightness, reduced by a whole factor.
struct Reduced {
  int width = 0, height = 0, factor = 1;
  std::vector<float> value;
  float At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return value[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

Reduced Reduce(const DecodedImage& image) {
  Reduced r;
  const int side = std::max(image.width, image.height);
  r.factor = std::max(1, (side + kSearchSide - 1) / kSearchSide);
  r.width = (image.width + r.factor - 1) / r.factor;
  r.height = (image.height + r.factor - 1) / r.factor;
  r.value.assign(static_cast<size_t>(r.width) * static_cast<size_t>(r.height), 0);
  std::vector<uint32_t> sums(static_cast<size_t>(r.width));
  for (int ry = 0; ry < r.height; ++ry) {
    std::fill(sums.begin(), sums.end(), 0u);
    const int y0 = ry * r.factor, y1 = std::min(image.height, y0 + r.factor);
    for (int y = y0; y < y1; ++y) {
      const uint8_t* p = image.Row(y);
      for (int rx = 0, x = 0; rx < r.width; ++rx) {
        uint32_t sum = 0;
        for (const int x1 = std::min(image.width, x + r.factor); x < x1; ++x, p += 3) {
          sum += uint32_t{p[0]} + p[1] + p[2];
        }
        sums[static_cast<size_t>(rx)] += sum;
      }
    }
    for (int rx = 0; rx < r.width; ++rx) {
      const int x0 = rx * r.factor, x1 = std::min(image.width, x0 + r.factor);
      const float count = static_cast<float>(3 * (x1 - x0) * (y1 - y0));
      r.value[static_cast<size_t>(ry) * static_cast<size_t>(r.width) + static_cast<size_t>(rx)] =
          static_cast<float>(sums[static_cast<size_t>(rx)]) / count;
    }
  }
  return r;
}

// From the reduced copy's pixels to the image's.
Point Full(Point p, int factor) {
  return {(p.x + 0.5) * factor, (p.y + 0.5) * factor};
}

// A mask of the reduced copy's pixels, `along` wide and `across` high: the lines it holds run
// along its rows, about level.
struct Mask {
  int along = 0, across = 0;
  std::vector<uint8_t> set;
  bool At(int u, int w) const {
    return u >= 0 && w >= 0 && u < along && w < across &&
           set[static_cast<size_t>(w) * static_cast<size_t>(along) + static_cast<size_t>(u)] != 0;
  }
};

// A mask of nothing, laid as `level` asks: along the image's rows, or turned along its columns.
Mask EmptyMask(const Reduced& r, bool level) {
  Mask mask;
  mask.along = level ? r.width : r.height;
  mask.across = level ? r.height : r.width;
  mask.set.assign(static_cast<size_t>(mask.along) * static_cast<size_t>(mask.across), 0);
  return mask;
}

// The pixels of thin dark lines: darker than the paper on both sides (a paper's edge is dark
// on one side only). `level`: lines about level, seen across them upwards and downwards, in a
// mask as the image lies; else lines about upright, in a mask turned so that they run along it.
Mask LineMask(const Reduced& r, bool level) {
  Mask mask = EmptyMask(r, level);
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      const float centre = r.At(x, y);
      bool line = false;
      for (const int d : kSideDistances) {
        const float side = level ? std::min(r.At(x, y - d), r.At(x, y + d))
                                 : std::min(r.At(x - d, y), r.At(x + d, y));
        if (side - centre > std::max(kLeastDarkening, static_cast<float>(kLineContrast) * side)) {
          line = true;
          break;
        }
      }
      if (!line) continue;
      const int u = level ? x : y, w = level ? y : x;
      mask.set[static_cast<size_t>(w) * static_cast<size_t>(mask.along) + static_cast<size_t>(u)] =
          1;
    }
  }
  return mask;
}

// The pixels of steps in brightness (a paper's edge against what it lies on), level or upright
// as LineMask's; no thin line.
Mask StepMask(const Reduced& r, bool level) {
  Mask mask = EmptyMask(r, level);
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      const float before = level ? r.At(x, y - 2) : r.At(x - 2, y);
      const float after = level ? r.At(x, y + 2) : r.At(x + 2, y);
      const float centre = r.At(x, y);
      const float low = std::min(before, after), high = std::max(before, after);
      // The middle between the two sides, not darker than both (a line) nor lighter.
      if (high - low < std::max(kLeastStep, kStepContrast * high) || centre < low ||
          centre > high) {
        continue;
      }
      const int u = level ? x : y, w = level ? y : x;
      mask.set[static_cast<size_t>(w) * static_cast<size_t>(mask.along) + static_cast<size_t>(u)] =
          1;
    }
  }
  return mask;
}

// A line in a mask's coordinates: w = offset + slope * (u - middle), with the number of its
// places u from 0 that are drawn, so that any stretch's drawn share is one subtraction.
struct MaskLine {
  double offset = 0, slope = 0, middle = 0;
  std::vector<int> drawn_before;  // along + 1 counts
  int run = 0, run_start = 0;     // the longest stretch drawn

  double At(double u) const { return offset + slope * (u - middle); }
  double Drawn(double u0, double u1) const {
    const int last = static_cast<int>(drawn_before.size()) - 1;
    const int a = std::clamp(static_cast<int>(std::lround(std::min(u0, u1))), 0, last);
    const int b = std::clamp(static_cast<int>(std::lround(std::max(u0, u1))), 0, last);
    if (b <= a) return 0;
    return static_cast<double>(drawn_before[static_cast<size_t>(b)] -
                               drawn_before[static_cast<size_t>(a)]) /
           (b - a);
  }
  // The longest stretch between u0 and u1 that is not drawn.
  int LongestGap(double u0, double u1) const {
    const int last = static_cast<int>(drawn_before.size()) - 2;
    const int a = std::clamp(static_cast<int>(std::lround(std::min(u0, u1))), 0, last);
    const int b = std::clamp(static_cast<int>(std::lround(std::max(u0, u1))), 0, last);
    int longest = 0, gap = 0;
    for (int u = a; u <= b; ++u) {
      gap = DrawnAt(u) ? 0 : gap + 1;
      longest = std::max(longest, gap);
    }
    return longest;
  }
  // The longest stretch drawn with breaks of at most `breaks`.
  int LongestRun(int breaks, int* first = nullptr) const {
    int longest = 0, start = -1, gap = 0;
    const int along = static_cast<int>(drawn_before.size()) - 1;
    for (int u = 0; u < along; ++u) {
      if (DrawnAt(u)) {
        if (start < 0) start = u;
        gap = 0;
        if (u - start + 1 > longest) {
          longest = u - start + 1;
          if (first != nullptr) *first = start;
        }
      } else if (++gap > breaks) {
        start = -1;
      }
    }
    return longest;
  }
  bool DrawnAt(int u) const {
    return u >= 0 && u + 1 < static_cast<int>(drawn_before.size()) &&
           drawn_before[static_cast<size_t>(u) + 1] > drawn_before[static_cast<size_t>(u)];
  }
};

// The mask's longest straight lines, by a Hough transform over the slopes within kSteepest.
// `drawn(line, u0, u1)`: whether the image shows a stroke there at full resolution.
template <typename Drawn>
std::vector<MaskLine> FindLines(const Mask& mask, int shortest, const Drawn& drawn_there) {
  const double middle = mask.along / 2.0;
  const double slope_step = std::max(0.002, 3.0 / mask.along);
  const int slopes = 2 * static_cast<int>(std::ceil(kSteepest / slope_step)) + 1;
  const int reach = static_cast<int>(std::ceil(kSteepest * middle)) + 2;
  const int bins = mask.across + 2 * reach;
  std::vector<int> votes(static_cast<size_t>(slopes) * static_cast<size_t>(bins), 0);
  std::vector<double> slope_of(static_cast<size_t>(slopes));
  for (int s = 0; s < slopes; ++s) slope_of[static_cast<size_t>(s)] = (s - slopes / 2) * slope_step;
  // A pixel at (u, w) votes for offset w + shift(u, s) on slope s: the shifts are worked out
  // once for every place along.
  std::vector<int> shifts(static_cast<size_t>(mask.along) * static_cast<size_t>(slopes));
  for (int u = 0; u < mask.along; ++u) {
    for (int s = 0; s < slopes; ++s) {
      shifts[static_cast<size_t>(u) * static_cast<size_t>(slopes) + static_cast<size_t>(s)] =
          static_cast<int>(std::floor(0.5 - slope_of[static_cast<size_t>(s)] * (u - middle))) +
          reach + s * bins;
    }
  }
  for (int w = 0; w < mask.across; ++w) {
    const uint8_t* set = mask.set.data() + static_cast<size_t>(w) * static_cast<size_t>(mask.along);
    for (int u = 0; u < mask.along; ++u) {
      if (set[u] == 0) continue;
      const int* shift = shifts.data() + static_cast<size_t>(u) * static_cast<size_t>(slopes);
      int* at = votes.data() + w;
      for (int s = 0; s < slopes; ++s) at[shift[s]] += 1;
    }
  }
  // A stroke a few pixels wide votes into neighbouring offsets: a line's votes are summed over
  // three of them.
  struct Peak {
    int votes, slope, bin;
  };
  std::vector<Peak> peaks;
  auto summed = [&](int s, int b) {
    if (s < 0 || s >= slopes || b < 1 || b + 1 >= bins) return 0;
    const int* row = votes.data() + static_cast<size_t>(s) * static_cast<size_t>(bins);
    return row[b - 1] + row[b] + row[b + 1];
  };
  const int least = shortest * 2 / 3;
  for (int s = 0; s < slopes; ++s) {
    for (int b = 1; b + 1 < bins; ++b) {
      const int v = summed(s, b);
      if (v < least) continue;
      bool top = true;
      for (int ds = -2; ds <= 2 && top; ++ds) {
        for (int db = -2; db <= 2; ++db) {
          if (ds == 0 && db == 0) continue;
          const int other = summed(s + ds, b + db);
          // Ties go to the first of them.
          if (other > v || (other == v && (ds < 0 || (ds == 0 && db < 0)))) {
            top = false;
            break;
          }
        }
      }
      if (top) peaks.push_back({v, s, b});
    }
  }
  std::sort(peaks.begin(), peaks.end(), [](const Peak& a, const Peak& b) {
    return a.votes != b.votes ? a.votes > b.votes
                              : (a.slope != b.slope ? a.slope < b.slope : a.bin < b.bin);
  });
  // Lines of text and a curve's bends hold many votes in broken or short stretches: the
  // lines kept are those drawn longest without a break.
  if (peaks.size() > kMostPeaks) peaks.resize(kMostPeaks);
  std::vector<MaskLine> lines;
  for (const Peak& peak : peaks) {
    MaskLine line;
    line.offset = peak.bin - reach;
    line.slope = slope_of[static_cast<size_t>(peak.slope)];
    line.middle = middle;
    line.drawn_before.assign(static_cast<size_t>(mask.along) + 1, 0);
    for (int u = 0; u < mask.along; ++u) {
      const double at = line.At(u);
      const int w = at > -1 ? static_cast<int>(at + 0.5) : -1;
      bool drawn = false;
      for (int dw = -2; dw <= 2 && !drawn; ++dw) drawn = mask.At(u, w + dw);
      line.drawn_before[static_cast<size_t>(u) + 1] =
          line.drawn_before[static_cast<size_t>(u)] + (drawn ? 1 : 0);
    }
    // Ranked by the stretch drawn without a real break: the letters of a line of text are
    // apart by a pixel or more.
    line.run = line.LongestRun(1, &line.run_start);
    if (line.LongestRun(kAxisGap) >= shortest / 2) lines.push_back(std::move(line));
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const MaskLine& a, const MaskLine& b) { return a.run > b.run; });
  std::vector<MaskLine> kept;
  for (MaskLine& line : lines) {
    if (kept.size() == kMostLines) break;
    const bool same = std::any_of(kept.begin(), kept.end(), [&](const MaskLine& other) {
      return std::abs(other.At(0) - line.At(0)) <= 3 &&
             std::abs(other.At(line.middle * 2) - line.At(line.middle * 2)) <= 3;
    });
    // A row of small text, reduced, is a thin dark line too; not at full resolution.
    if (!same && drawn_there(line, line.run_start, line.run_start + line.run)) {
      kept.push_back(std::move(line));
    }
  }
  return kept;
}

// Where a level line (y by x) and an upright one (x by y) cross, in the reduced copy's pixels.
Point Meet(const MaskLine& level, const MaskLine& upright) {
  // y = ol + sl (x - ml), x = ou + su (y - mu)
  const double y = (level.offset + level.slope * (upright.offset - upright.slope * upright.middle -
                                                  level.middle)) /
                   (1 - level.slope * upright.slope);
  return {upright.At(y), y};
}

struct Candidate {
  Quad corners;                    // in the reduced copy's pixels
  bool box = true;                 // else two axes, the top-right corner made up
  const MaskLine* left = nullptr;  // the axes' lines
  const MaskLine* bottom = nullptr;
};

struct Search {
  std::vector<MaskLine> level, upright;
  int shortest = 0;
  // Corners are looked at a little way off, past the blot where two strokes meet.
  double off = 3, stretch = 8;
  // The steps spent on boxes: graph paper makes a box of any four of its lines.
  mutable int64_t work = 0;

  // Whether the level line goes on from p to the right (+1) or left (-1), and the upright one
  // downwards (+1) or upwards (-1).
  bool Corner(const MaskLine& h, const MaskLine& v, Point p, int right, int down) const {
    return h.Drawn(p.x + right * off, p.x + right * (off + stretch)) >= kCornerCovered &&
           v.Drawn(p.y + down * off, p.y + down * (off + stretch)) >= kCornerCovered;
  }

  // Whether the line is drawn from u0 to u1 as a frame's side is: nearly all of it, with no
  // break longer than a small share (two charts side by side are no frame round both).
  bool Side(const MaskLine& line, double u0, double u1) const {
    work += static_cast<int64_t>(std::abs(u1 - u0));
    return line.Drawn(u0 + off, u1 - off) >= kSideCovered &&
           line.LongestGap(u0 + off, u1 - off) <= std::max(2.0 * kAxisGap, (u1 - u0) / 25);
  }

  std::vector<Candidate> Boxes() const {
    std::vector<Candidate> found;
    for (const MaskLine& top : level) {
      for (const MaskLine& left : upright) {
        const Point tl = Meet(top, left);
        if (!Corner(top, left, tl, 1, 1)) continue;
        std::optional<Candidate> best;
        double best_area = 0;
        for (const MaskLine& right : upright) {
          const Point tr = Meet(top, right);
          if (tr.x - tl.x < shortest || !Corner(top, right, tr, -1, 1)) continue;
          if (!Side(top, tl.x, tr.x)) continue;
          for (const MaskLine& bottom : level) {
            // The lines drawn longest come first: what is found when the work runs out is
            // the most likely.
            if (++work > kMostBoxWork) return found;
            const Point bl = Meet(bottom, left), br = Meet(bottom, right);
            if (bl.y - tl.y < shortest || br.y - tr.y < shortest) continue;
            if (!Corner(bottom, left, bl, 1, -1) || !Corner(bottom, right, br, -1, -1)) continue;
            if (!Side(bottom, bl.x, br.x) || !Side(left, tl.y, bl.y) || !Side(right, tr.y, br.y)) {
              continue;
            }
            Candidate c;
            c.corners = {tl, tr, br, bl};
            const double area = QuadArea(c.corners);
            if (area <= best_area) continue;
            best = c;
            best_area = area;
          }
        }
        if (best) found.push_back(*best);
      }
    }
    return found;
  }

  // How far a line is drawn on from `from` in `direction`, allowing short breaks.
  static double Run(const MaskLine& line, double from, int direction) {
    const int last = static_cast<int>(line.drawn_before.size()) - 2;
    int u = static_cast<int>(std::lround(from)), end = u, gap = 0, drawn = 0, steps = 0;
    for (; u >= 0 && u <= last; u += direction, ++steps) {
      if (line.DrawnAt(u)) {
        end = u;
        gap = 0;
        ++drawn;
      } else if (++gap > kAxisGap) {
        break;
      }
    }
    const int length = std::abs(end - static_cast<int>(std::lround(from)));
    if (length == 0 || drawn < kAxisCovered * length) return 0;
    return length + 0.5;
  }

  std::vector<Candidate> Axes() const {
    std::vector<Candidate> found;
    for (const MaskLine& bottom : level) {
      for (const MaskLine& left : upright) {
        const Point bl = Meet(bottom, left);
        if (!Corner(bottom, left, bl, 1, -1)) continue;
        const double up = Run(left, bl.y - off, -1) + off;
        const double across = Run(bottom, bl.x + off, 1) + off;
        if (up < shortest || across < shortest) continue;
        const Point tl{left.At(bl.y - up), bl.y - up};
        const Point br{bl.x + across, bottom.At(bl.x + across)};
        Candidate c;
        c.box = false;
        c.left = &left;
        c.bottom = &bottom;
        c.corners = {tl, Point{tl.x + br.x - bl.x, tl.y + br.y - bl.y}, br, bl};
        found.push_back(c);
      }
    }
    return found;
  }
};

// Whether p lies inside the convex quadrilateral or within `margin` of it.
bool Inside(const Quad& q, Point p, double margin) {
  for (size_t i = 0; i < 4; ++i) {
    const Point a = q[i], b = q[(i + 1) % 4];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double side = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
    if (side < -margin) return false;
  }
  return true;
}

Point Centre(const Quad& q) {
  return {(q[0].x + q[1].x + q[2].x + q[3].x) / 4, (q[0].y + q[1].y + q[2].y + q[3].y) / 4};
}

// Whether two frames share any part: a chart's frames do not, but the lines of one chart (its
// grid, a legend, an axis past the frame) make up more and smaller frames over the chart's.
bool Overlap(const Quad& a, const Quad& b) {
  auto any_inside = [](const Quad& outer, const Quad& inner) {
    return Inside(outer, Centre(inner), 0) ||
           std::any_of(inner.begin(), inner.end(), [&](Point p) { return Inside(outer, p, -2); });
  };
  return any_inside(a, b) || any_inside(b, a);
}

double ShortestSide(const Quad& q) {
  double shortest = 1e300;
  for (size_t i = 0; i < 4; ++i) {
    shortest = std::min(shortest, std::hypot(q[(i + 1) % 4].x - q[i].x, q[(i + 1) % 4].y - q[i].y));
  }
  return shortest;
}

// The frame's corners fitted at full resolution; nothing when an edge shows no stroke there.
using Homogeneous = std::array<double, 3>;

Homogeneous Meet(const Homogeneous& a, const Homogeneous& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Homogeneous Of(Point p) {
  return {p.x, p.y, 1};
}
// The line, and the point at infinity in a direction.
Homogeneous Through(const Line& line) {
  return Meet(Of(line.point),
              Of({line.point.x + line.direction.x, line.point.y + line.direction.y}));
}
Homogeneous Along(Point direction) {
  return {direction.x, direction.y, 0};
}

// The paper's edges farthest from a chart's axes, in the image's pixels, where found.
struct PaperEdges {
  std::optional<Line> level, upright;
};

std::optional<Quad> Refine(const DecodedImage& image, const Candidate& c, int factor,
                           const PaperEdges& paper) {
  const double reach = 2.0 * factor + 4;
  Quad q;
  for (size_t i = 0; i < 4; ++i) q[i] = Full(c.corners[i], factor);
  if (c.box) {
    std::optional<Line> sides[4];
    for (size_t i = 0; i < 4; ++i) {
      sides[i] = FitStroke(image, q[i], q[(i + 1) % 4], reach);
      if (!sides[i]) return std::nullopt;
    }
    Quad fitted;
    for (size_t i = 0; i < 4; ++i) {
      const std::optional<Point> p = Crossing(*sides[(i + 3) % 4], *sides[i]);
      if (!p) return std::nullopt;
      fitted[i] = *p;
    }
    return fitted;
  }
  const std::optional<Line> left = FitStroke(image, q[3], q[0], reach);
  const std::optional<Line> bottom = FitStroke(image, q[3], q[2], reach);
  if (!left || !bottom) return std::nullopt;
  const std::optional<Point> bl = Crossing(*left, *bottom);
  if (!bl) return std::nullopt;
  const Point left_inner{(bl->x + q[0].x) / 2, (bl->y + q[0].y) / 2};
  const Point bottom_inner{(bl->x + q[2].x) / 2, (bl->y + q[2].y) / 2};
  const std::optional<Point> tl = StrokeEnd(image, *left, left_inner, q[0], reach);
  const std::optional<Point> br = StrokeEnd(image, *bottom, bottom_inner, q[2], reach);
  if (!tl || !br) return std::nullopt;
  // The top-right corner: on the line from the top-left one towards where the level lines of
  // the print meet (at infinity when they are parallel), and on that from the bottom-right one
  // towards where the upright lines meet. The axes give one line of each; the paper's edges,
  // printed square to them, the other.
  const Homogeneous level_meet =
      Meet(Through(*bottom), paper.level ? Through(*paper.level) : Along(bottom->direction));
  const Homogeneous upright_meet =
      Meet(Through(*left), paper.upright ? Through(*paper.upright) : Along(left->direction));
  const Homogeneous tr = Meet(Meet(Of(*tl), level_meet), Meet(Of(*br), upright_meet));
  const Point square{tl->x + br->x - bl->x, tl->y + br->y - bl->y};
  if (std::abs(tr[2]) < 1e-12) return Quad{*tl, square, *br, *bl};
  const Point seen{tr[0] / tr[2], tr[1] / tr[2]};
  // Edges that make a perspective no camera gives are not the paper's.
  const double diagonal = std::hypot(br->x - tl->x, br->y - tl->y);
  if (std::hypot(seen.x - square.x, seen.y - square.y) > kMostPerspective * diagonal) {
    return Quad{*tl, square, *br, *bl};
  }
  return Quad{*tl, seen, *br, *bl};
}

// Of the steps in brightness longer than the axis and about parallel to it, outside the plot,
// the one farthest from it.
// `from`, `to`: the axis's ends along it. The paper lies on the edge's side towards the axis,
// and the edge runs past both ends.
std::optional<Line> FarthestEdge(const Reduced& r, const std::vector<MaskLine>& steps,
                                 const MaskLine& axis, double from, double to, bool level,
                                 int factor) {
  std::optional<Line> found;
  double farthest = 0;
  for (const MaskLine& step : steps) {
    int start = 0;
    const int run = step.LongestRun(kAxisGap, &start);
    if (start > std::min(from, to) || start + run < std::max(from, to) ||
        std::abs(step.slope - axis.slope) > kMostEdgeTurn) {
      continue;
    }
    const double middle = (from + to) / 2;
    const double distance = std::abs(step.At(middle) - axis.At(middle));
    if (distance <= farthest || distance < 8) continue;
    const double towards = axis.At(middle) > step.At(middle) ? 1 : -1;
    int lighter = 0;
    for (int i = 0; i < 16; ++i) {
      const double u = from + (to - from) * (i + 0.5) / 16;
      const double w = step.At(u);
      const auto at = [&](double offset) {
        const int pu = static_cast<int>(u), pw = static_cast<int>(w + offset);
        return level ? r.At(pu, pw) : r.At(pw, pu);
      };
      if (at(3 * towards) - at(-3 * towards) >= kLeastStep) ++lighter;
    }
    if (lighter < 13) continue;
    const Point a = level ? Point{middle, step.At(middle)} : Point{step.At(middle), middle};
    const Point b =
        level ? Point{middle + 1, step.At(middle + 1)} : Point{step.At(middle + 1), middle + 1};
    const Point fa = Full(a, factor), fb = Full(b, factor);
    const double d = std::hypot(fb.x - fa.x, fb.y - fa.y);
    found = Line{fa, {(fb.x - fa.x) / d, (fb.y - fa.y) / d}};
    farthest = distance;
  }
  return found;
}

bool Usable(const Quad& q, int width, int height) {
  for (const Point& p : q) {
    if (!(p.x >= 0 && p.y >= 0 && p.x <= width && p.y <= height)) return false;
  }
  return IsConvex(q) && ShortestSide(q) >= 8;
}

// Rows top to bottom (a frame joins the row when its centre lies above the bottom of each frame
// in it), then left to right.
void ReadingOrder(std::vector<Quad>& frames) {
  std::sort(frames.begin(), frames.end(),
            [](const Quad& a, const Quad& b) { return Centre(a).y < Centre(b).y; });
  std::vector<Quad> ordered;
  size_t first = 0;
  while (first < frames.size()) {
    double row_bottom = std::max(frames[first][2].y, frames[first][3].y);
    size_t last = first + 1;
    while (last < frames.size() && Centre(frames[last]).y < row_bottom) {
      row_bottom = std::min(row_bottom, std::max(frames[last][2].y, frames[last][3].y));
      ++last;
    }
    std::sort(frames.begin() + static_cast<long>(first), frames.begin() + static_cast<long>(last),
              [](const Quad& a, const Quad& b) { return Centre(a).x < Centre(b).x; });
    first = last;
  }
}

}  // namespace

double QuadArea(const Quad& q) {
  double twice = 0;
  for (size_t i = 0; i < 4; ++i) {
    twice += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
  }
  return std::abs(twice) / 2;
}

std::vector<Quad> FindChartFrames(const DecodedImage& image) {
  if (image.width < 16 || image.height < 16) return {};
  const Reduced reduced = Reduce(image);
  Search search;
  search.shortest = std::max(24, std::max(reduced.width, reduced.height) / 16);
  search.stretch = std::max(8.0, search.shortest / 3.0);
  const double reach = 2.0 * reduced.factor + 4;
  const int factor = reduced.factor;
  search.level = FindLines(LineMask(reduced, true), search.shortest,
                           [&](const MaskLine& line, double u0, double u1) {
                             return IsStroke(image, Full({u0, line.At(u0)}, factor),
                                             Full({u1, line.At(u1)}, factor), reach);
                           });
  search.upright = FindLines(LineMask(reduced, false), search.shortest,
                             [&](const MaskLine& line, double u0, double u1) {
                               return IsStroke(image, Full({line.At(u0), u0}, factor),
                                               Full({line.At(u1), u1}, factor), reach);
                             });
  std::vector<Candidate> candidates = search.Boxes();
  // Axes that are two sides of a box (a grid's outer lines closing it) frame that box; what
  // they reach past it are their arrows.
  for (const Candidate& c : search.Axes()) {
    const bool boxed = std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& b) {
      return b.box &&
             std::hypot(b.corners[3].x - c.corners[3].x, b.corners[3].y - c.corners[3].y) <= 3;
    });
    if (!boxed) candidates.push_back(c);
  }
  // The largest first, a box before the axes that are its own sides; each one inside a frame
  // kept before is part of that chart.
  auto weight = [](const Candidate& c) { return QuadArea(c.corners) * (c.box ? 1.0 : 0.9); };
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](const Candidate& a, const Candidate& b) { return weight(a) > weight(b); });
  // Only frames whose strokes hold at full resolution keep others away.
  std::vector<Candidate> kept;
  std::vector<Quad> frames;
  int refined = 0;
  // The steps in brightness, found once an axes' frame needs them.
  std::optional<std::pair<std::vector<MaskLine>, std::vector<MaskLine>>> steps;
  const auto any = [](const MaskLine&, double, double) { return true; };
  for (const Candidate& c : candidates) {
    const bool overlaps = std::any_of(kept.begin(), kept.end(), [&](const Candidate& k) {
      return Overlap(k.corners, c.corners);
    });
    if (overlaps) continue;
    if (++refined > kMostRefined) break;
    PaperEdges paper;
    if (!c.box) {
      if (!steps) {
        steps = {FindLines(StepMask(reduced, true), search.shortest, any),
                 FindLines(StepMask(reduced, false), search.shortest, any)};
      }
      paper.level = FarthestEdge(reduced, steps->first, *c.bottom, c.corners[3].x, c.corners[2].x,
                                 true, reduced.factor);
      paper.upright = FarthestEdge(reduced, steps->second, *c.left, c.corners[0].y, c.corners[3].y,
                                   false, reduced.factor);
    }
    const std::optional<Quad> q = Refine(image, c, reduced.factor, paper);
    if (!q || !Usable(*q, image.width, image.height)) continue;
    kept.push_back(c);
    frames.push_back(*q);
  }
  ReadingOrder(frames);
  return frames;
}

size_t LargestFrame(const std::vector<Quad>& frames) {
  double largest = 0;
  for (const Quad& q : frames) largest = std::max(largest, QuadArea(q));
  for (size_t i = 0; i < frames.size(); ++i) {
    if (QuadArea(frames[i]) >= (1 - kSameSize) * largest) return i;
  }
  return 0;
}

}  // namespace image_import
