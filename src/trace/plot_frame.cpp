#include "trace/plot_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace trace {
namespace {

// Lines may lean this far: a scan turned a little, never a curve's slope.
constexpr double kMostLeanDegrees = 5.0;
constexpr double kLeanStepDegrees = 0.5;
constexpr int kLeans = static_cast<int>(2 * kMostLeanDegrees / kLeanStepDegrees) + 1;
// A line spans at least this share of the picture: the plot's sides do, a curve's text and
// marks do not.
constexpr double kLongShare = 0.4;
// Gaps a line may have (where a curve of the background's colour crosses it, a scan's dropout).
constexpr int kMostGapPx = 4;
// Offsets of one line found at two leans or two neighbouring rows.
constexpr double kSameLinePx = 3.0;
// How far a grid line's lean may differ from the others' (a lean step, and a little).
constexpr double kMostGridLeanSlope = 0.012;

// The picture seen along rows (kRow) or along columns (kColumn), so one search finds both.
struct View {
  const Picture& picture;
  StraightLine::Run run;
  int along() const { return run == StraightLine::Run::kRow ? picture.width : picture.height; }
  int across() const { return run == StraightLine::Run::kRow ? picture.height : picture.width; }
  uint8_t At(int a, int c) const {
    return run == StraightLine::Run::kRow ? picture.At(a, c) : picture.At(c, a);
  }
};

// The longest stretch along the line with no gap over kMostGapPx.
int LongestStretch(const View& view, uint8_t background, double offset, double slope) {
  int best = 0, start = -1, last_on = -1;
  for (int a = 0; a < view.along(); ++a) {
    const int c0 = Round(offset + slope * a);
    bool on = false;
    for (int c = c0 - 1; c <= c0 + 1 && !on; ++c) {
      on = c >= 0 && c < view.across() && view.At(a, c) != background;
    }
    if (!on) continue;
    if (start < 0 || a - last_on > kMostGapPx + 1) start = a;
    last_on = a;
    best = std::max(best, a - start + 1);
  }
  return best;
}

void FindLines(const View& view, uint8_t background, std::vector<StraightLine>& out) {
  const int margin = view.along() / 8 + 2;  // room for the offsets of leaning lines
  const int bins = view.across() + 2 * margin;
  std::vector<int> votes(static_cast<size_t>(kLeans) * bins, 0);
  std::array<double, kLeans> slopes{};
  for (int k = 0; k < kLeans; ++k) {
    const double degrees = -kMostLeanDegrees + k * kLeanStepDegrees;
    slopes[k] = std::tan(degrees * std::numbers::pi / 180.0);
  }
  for (int c = 0; c < view.across(); ++c) {
    for (int a = 0; a < view.along(); ++a) {
      if (view.At(a, c) == background) continue;
      for (int k = 0; k < kLeans; ++k) {
        const int bin = Round(c - slopes[k] * a) + margin;
        if (bin >= 0 && bin < bins) ++votes[static_cast<size_t>(k) * bins + bin];
      }
    }
  }
  const int longest = static_cast<int>(kLongShare * view.along());
  struct Candidate {
    int votes, lean, bin;
  };
  std::vector<Candidate> candidates;
  for (int k = 0; k < kLeans; ++k) {
    for (int b = 0; b < bins; ++b) {
      const int v = votes[static_cast<size_t>(k) * bins + b];
      if (v >= longest) candidates.push_back({v, k, b});
    }
  }
  // The strongest first: its neighbours at other leans and offsets are the same line.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& l, const Candidate& r) {
    return l.votes != r.votes ? l.votes > r.votes : l.lean < r.lean;
  });
  const double middle = view.along() / 2.0;
  std::vector<StraightLine> found;
  for (const Candidate& cand : candidates) {
    const double slope = slopes[cand.lean];
    const double offset = cand.bin - margin;
    const double at_middle = offset + slope * middle;
    const bool known = std::any_of(found.begin(), found.end(), [&](const StraightLine& l) {
      return std::abs(l.offset + l.slope * middle - at_middle) <= kSameLinePx + l.half_width;
    });
    if (known || LongestStretch(view, background, offset, slope) < longest) continue;
    // Neighbouring rows with nearly as many votes are the line's own thickness.
    const auto strong = [&](int bin) {
      return bin >= 0 && bin < bins &&
             votes[static_cast<size_t>(cand.lean) * bins + bin] * 10 >= cand.votes * 6;
    };
    int low = cand.bin, high = cand.bin;
    while (low - 1 >= cand.bin - 3 && strong(low - 1)) --low;
    while (high + 1 <= cand.bin + 3 && strong(high + 1)) ++high;
    StraightLine line;
    line.run = view.run;
    line.slope = slope;
    line.offset = (low + high) / 2.0 - margin;
    line.half_width = (high - low + 1) / 2.0;
    found.push_back(line);
  }
  out.insert(out.end(), found.begin(), found.end());
}

}  // namespace

uint8_t BackgroundColour(const Picture& picture) {
  std::array<int, 256> counts{};
  for (const uint8_t p : picture.pixels) ++counts[p];
  return static_cast<uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

std::vector<StraightLine> FindLongLines(const Picture& picture, uint8_t background) {
  std::vector<StraightLine> lines;
  FindLines(View{picture, StraightLine::Run::kRow}, background, lines);
  FindLines(View{picture, StraightLine::Run::kColumn}, background, lines);
  return lines;
}

namespace {

bool Through(const StraightLine& line, Vec p) {
  return std::abs(line.Across(p)) <= line.half_width + 1.5;
}

}  // namespace

std::vector<bool> PixelsOfOtherLines(const Picture& picture, uint8_t colour,
                                     const std::vector<StraightLine>& lines, Vec own) {
  std::vector<bool> hidden(picture.pixels.size(), false);
  const uint8_t background = BackgroundColour(picture);
  // The grid runs parallel to the frame: the lean most lines of a run have. A long line that
  // leans otherwise is a straight stretch of a curve, a steep one's.
  const auto usual_slope = [&](StraightLine::Run run) {
    std::vector<double> slopes;
    for (const StraightLine& l : lines) {
      if (l.run == run) slopes.push_back(l.slope);
    }
    if (slopes.empty()) return 0.0;
    std::nth_element(slopes.begin(), slopes.begin() + slopes.size() / 2, slopes.end());
    return slopes[slopes.size() / 2];
  };
  const double row_slope = usual_slope(StraightLine::Run::kRow);
  const double column_slope = usual_slope(StraightLine::Run::kColumn);
  for (const StraightLine& line : lines) {
    if (Through(line, own)) continue;
    const bool row = line.run == StraightLine::Run::kRow;
    const int along = row ? picture.width : picture.height;
    if (std::abs(line.slope - (row ? row_slope : column_slope)) > kMostGridLeanSlope) continue;
    // A line of another colour is drawn under the curve: where the curve crosses it or runs
    // along it a while, the pixels are the curve's own. An antialiased line may be two colours
    // across: it is of the curve's colour where any of its pixels across are.
    int of_colour = 0, drawn = 0;
    for (int a = 0; a < along; ++a) {
      const double centre = line.offset + line.slope * a;
      bool any = false, of_stroke = false;
      for (int c = Round(centre - line.half_width + 0.5);
           c <= Round(centre + line.half_width - 0.5); ++c) {
        const int x = row ? a : c, y = row ? c : a;
        if (!picture.Inside(x, y) || picture.At(x, y) == background) continue;
        any = true;
        of_stroke = of_stroke || picture.At(x, y) == colour;
      }
      drawn += any ? 1 : 0;
      of_colour += of_stroke ? 1 : 0;
    }
    if (2 * of_colour < drawn) continue;
    for (int a = 0; a < along; ++a) {
      // The line's own pixels, as many across as it is wide.
      const double centre = line.offset + line.slope * a;
      for (int c = Round(centre - line.half_width + 0.5);
           c <= Round(centre + line.half_width - 0.5); ++c) {
        const int x = row ? a : c, y = row ? c : a;
        if (picture.Inside(x, y) && picture.At(x, y) == colour) {
          hidden[static_cast<size_t>(y) * picture.width + x] = true;
        }
      }
    }
  }
  return hidden;
}

PlotFrame FindPlotFrame(const std::vector<StraightLine>& lines, Vec inside) {
  PlotFrame frame;
  for (const StraightLine& line : lines) {
    const double d = line.Across(inside);
    if (Through(line, inside)) continue;
    const bool row = line.run == StraightLine::Run::kRow;
    std::optional<StraightLine>& side =
        row ? (d > 0 ? frame.top : frame.bottom) : (d > 0 ? frame.left : frame.right);
    // The outermost: farthest from the point.
    if (!side || std::abs(d) > std::abs(side->Across(inside))) side = line;
  }
  return frame;
}

bool PlotFrame::Reached(Vec p, double margin) const {
  const auto reached = [&](const std::optional<StraightLine>& side, double sign) {
    return side && sign * side->Across(p) < side->half_width + margin;
  };
  return reached(top, 1) || reached(bottom, -1) || reached(left, 1) || reached(right, -1);
}

}  // namespace trace
