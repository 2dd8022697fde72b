// The plot's frame and axes: the outermost long straight lines of the picture, nearly
// horizontal or nearly vertical (a scan may be turned a few degrees). A trace ends where its
// curve reaches one of them; the long lines between them are the grid, which it crosses.
#pragma once
#include <optional>
#include <vector>

#include "trace/picture.h"

namespace trace {

// A line y = offset + slope * x (kRow) or x = offset + slope * y (kColumn).
struct StraightLine {
  enum class Run { kRow, kColumn };
  Run run = Run::kRow;
  double offset = 0;
  double slope = 0;
  double half_width = 0.5;

  // Signed distance of p across the line (positive below a row, right of a column).
  double Across(Vec p) const {
    const double scale = std::sqrt(1 + slope * slope);
    return run == Run::kRow ? (p.y - offset - slope * p.x) / scale
                            : (p.x - offset - slope * p.y) / scale;
  }
};

// The long lines, each once, whatever their colour (the background's aside).
std::vector<StraightLine> FindLongLines(const Picture& picture, uint8_t background);

// The sides of the plot around a point: the outermost long line on each side of it, if any.
struct PlotFrame {
  std::optional<StraightLine> top, bottom, left, right;

  // Whether p lies within `margin` of a side's edge, on it or beyond it.
  bool Reached(Vec p, double margin) const;
};

// The frame around `inside`. A line through `inside` is the curve's own straight stretch, not a
// side of the plot.
PlotFrame FindPlotFrame(const std::vector<StraightLine>& lines, Vec inside);

// The pixels of `colour` on the lines of that colour other than those through `own`: where a
// curve crosses a grid line of its own colour, the line's pixels are not the curve's. On a line
// of another colour they are the curve's, drawn over it.
std::vector<bool> PixelsOfOtherLines(const Picture& picture, uint8_t colour,
                                     const std::vector<StraightLine>& lines, Vec own);

// The colour most pixels have.
uint8_t BackgroundColour(const Picture& picture);

}  // namespace trace
