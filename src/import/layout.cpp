/*
 * Works out how the source image is placed in the 640x480 picture. Both functions return a map
 * from picture points back to source points, the direction resampling needs, and the pixels where
 * the four corners land. With corners, an upright rectangle is sized first and the map is then
 * fitted between the two quadrilaterals; the whole image needs just a scale and a move.
 */
#include "import/layout.h"

#include <algorithm>
#include <cmath>

#include "import/decoded_image.h"
#include "import/picture_screen.h"

namespace image_import {
namespace {

// The margin round the rectangle is at least this share of its size on each side.
constexpr double kMargin = 0.10;
// A plot area narrower or lower than this in the source would be enlarged past use.
constexpr double kSmallestEdge = 8.0;

double Distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

Layout LayoutOnCorners(const Quad& corners, int width, int height) {
  for (const Point& p : corners) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too. The far
    // edges count as inside, as these are points and not pixel indexes.
    if (!(p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height)) {
      throw ImportFailure("the corners do not all lie inside the image");
    }
  }
  if (!IsConvex(corners)) {
    throw ImportFailure(
        "the corners are not a convex quadrilateral in the order top-left, top-right, "
        "bottom-right, bottom-left");
  }
  // Opposite edges are averaged, since perspective makes them differ: 400 above and 440 below give
  // 420.
  const double across = (Distance(corners[0], corners[1]) + Distance(corners[3], corners[2])) / 2;
  const double down = (Distance(corners[0], corners[3]) + Distance(corners[1], corners[2])) / 2;
  if (across < kSmallestEdge || down < kSmallestEdge) {
    throw ImportFailure("the corners are less than 8 pixels apart");
  }
  // The rectangle's span between its corner pixels' centres, in whole pixels.
  const double largest_w = kPictureWidth / (1 + 2 * kMargin) - 1;
  // A span of n reaches over n + 1 pixels, hence the - 1: the height allows 480 / 1.2 - 1 = 399.
  const double largest_h = kPictureHeight / (1 + 2 * kMargin) - 1;
  const double scale = std::min(largest_w / across, largest_h / down);
  // Rounded down to stay within the margin. For edges of 800 by 400 the width decides: spans 532
  // and 266, left 53, top 106. At least 1, as a very thin area would otherwise shrink to a span of
  // 0 and have no map.
  const int span_w = std::max(1, static_cast<int>(std::floor(across * scale)));
  const int span_h = std::max(1, static_cast<int>(std::floor(down * scale)));
  const int left = (kPictureWidth - 1 - span_w) / 2;
  const int top = (kPictureHeight - 1 - span_h) / 2;
  Layout layout;
  layout.corners = {PixelPosition{left, top}, PixelPosition{left + span_w, top},
                    PixelPosition{left + span_w, top + span_h}, PixelPosition{left, top + span_h}};
  Quad centres;
  for (size_t i = 0; i < 4; ++i) {
    // Pixel 53 has its centre at 53.5.
    centres[i] = {layout.corners[i].column + 0.5, layout.corners[i].row + 0.5};
  }
  const auto h = Homography::FromQuads(centres, corners);
  if (!h) throw ImportFailure("the corners are not a convex quadrilateral");
  layout.picture_to_source = *h;
  return layout;
}

Layout LayoutWhole(int width, int height) {
  // Both sizes must be above 0. For 1280x720 the scale is min(0.5, 0.667) = 0.5 and the offset (0,
  // 60).
  const double scale = std::min(double(kPictureWidth) / width, double(kPictureHeight) / height);
  const Point offset{(kPictureWidth - width * scale) / 2, (kPictureHeight - height * scale) / 2};
  Layout layout;
  // Picture = source * scale + offset, so source = (picture - offset) / scale.
  layout.picture_to_source = Homography::ScaleMove(scale, offset).Inverse();
  const Homography to_picture = Homography::ScaleMove(scale, offset);
  const Point centres[4] = {
      {0.5, 0.5}, {width - 0.5, 0.5}, {width - 0.5, height - 0.5}, {0.5, height - 0.5}};
  for (size_t i = 0; i < 4; ++i) {
    const Point p = to_picture(centres[i]);
    // In that example the rows are 60 and 419. The clamp keeps rounding from putting a corner
    // outside the picture.
    layout.corners[i] = {std::clamp(static_cast<int>(std::floor(p.x)), 0, kPictureWidth - 1),
                         std::clamp(static_cast<int>(std::floor(p.y)), 0, kPictureHeight - 1)};
  }
  return layout;
}

}  // namespace image_import
