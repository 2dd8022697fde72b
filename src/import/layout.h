// Where the source image lands in the 640x480 picture.
#pragma once
#include <array>
#include <optional>

#include "import/homography.h"

namespace image_import {

struct PixelPosition {
  int column = 0, row = 0;
};

struct Layout {
  // From a point of the picture (pixel centres at +0.5) to the point of the source it shows.
  Homography picture_to_source;
  // The picture pixel that holds each of the four corners (given, or the image's own).
  std::array<PixelPosition, 4> corners;
};

// The plot area's corners (top-left, top-right, bottom-right, bottom-left, in source pixel
// coordinates) onto an upright rectangle of their mean edge lengths' aspect, as large as fits
// with a margin of a tenth of its size on every side, its corners on pixel centres. Throws
// ImportFailure when the corners lie outside the image, are not convex or are too close.
Layout LayoutOnCorners(const Quad& corners, int width, int height);

// The whole image, aspect kept, as large as fits, centred.
Layout LayoutWhole(int width, int height);

}  // namespace image_import
