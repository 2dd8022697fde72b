// The parts of planimetry that work on the outline and the screen's pixels: the outline's
// corners and bounding box, where its fill starts, the pixel count and the four results.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hw/colours.h"

namespace digitise {

// The outline is drawn and filled in this colour, and its pixels counted by it.
inline constexpr int kOutlineColour = hw::kGreen;

struct Corner {
  int16_t x = 0;
  int16_t y = 0;
};

class Outline {
 public:
  void Add(Corner c);
  const std::vector<Corner>& corners() const { return corners_; }
  bool empty() const { return corners_.empty(); }
  // The averaged corner, each coordinate rounded to the nearest integer, halves to even.
  Corner Centre() const;
  int16_t min_x() const { return min_x_; }
  int16_t max_x() const { return max_x_; }
  int16_t min_y() const { return min_y_; }
  int16_t max_y() const { return max_y_; }

 private:
  std::vector<Corner> corners_;
  float sum_x_ = 0;
  float sum_y_ = 0;
  int16_t min_x_ = 0, max_x_ = 0, min_y_ = 0, max_y_ = 0;
};

// Whether pixel (x, y) lies inside the closed polygon of the corners and on none of its sides.
bool StrictlyInside(const std::vector<Corner>& corners, int x, int y);

// Where the fill of the outline starts: the averaged corner when it lies strictly inside the
// outline. A concave outline (a crescent-shaped loop) can have its average outside; the fill
// then starts in the middle of the inside run of pixels nearest to it on its row (or the
// nearest row that has one), on a pixel not of the outline colour 2. Nothing when the outline
// encloses no such pixel.
std::optional<Corner> FillStart(const Outline& outline);

struct PixelCount {
  int32_t total = 0;
  int32_t inside = 0;
};

// Pixels of colour 2 in each column of the outline's bounding box, from minX to maxX.
std::vector<int32_t> InsideByColumn(const Outline& outline);

struct PlanimetryResults {
  float length = 0;
  float height = 0;
  float diagonal = 0;
  float area = 0;
};

// Width, height and diagonal of the bounding box in diagram units, measured through the
// averaged corner, and the area as the box's share of inside pixels.
PlanimetryResults EvaluateOutline(const Outline& outline, const PixelCount& count);

// "Länge: L  Höhe: H  Diagonale: D  Fläche: A" in code page 437.
std::string ResultText(const PlanimetryResults& r);

}  // namespace digitise
