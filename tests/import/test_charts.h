// Charts drawn in code on a sheet of paper, then scanned or photographed, with the true corners
// of their plot frames: the centre lines of the frame's strokes, met.
#pragma once
#include <cstdint>
#include <vector>

#include "image_files.h"
#include "import/decoded_image.h"
#include "import/homography.h"

namespace import_test {

using image_import::Point;
using image_import::Quad;

// Ink on paper, one value a pixel from 0 (paper) to 1 (black).
struct Sheet {
  int width = 0, height = 0;
  std::vector<float> ink;

  Sheet(int w, int h);
  // A straight stroke from a to b, `thickness` across, cut square at both ends.
  void Stroke(Point a, Point b, double thickness, float darkness = 1);
  void Fill(double x0, double y0, double x1, double y1, float darkness = 1);
  float At(double x, double y) const;  // bilinear, paper outside
};

struct ChartLook {
  bool box = true;         // else two axes
  bool grid = false;       // fine grey lines, ten each way
  double frame_width = 2;  // the frame's stroke
  bool legend = false;     // a boxed legend inside the plot area
  bool log_grid = false;   // upright grid lines over five decades, close to the frame at the right
};

// A chart with its plot area's frame from (x0, y0) to (x1, y1) on the centre lines: ticks and
// their numbers, a curve, a title; the plot frame's true corners TL, TR, BR, BL.
Quad DrawChart(Sheet& sheet, double x0, double y0, double x1, double y1, const ChartLook& look,
               uint32_t seed);

// Lines of text filling the block.
void DrawText(Sheet& sheet, double x0, double y0, double x1, double y1, uint32_t seed);

struct Camera {
  image_import::Homography sheet_to_image;
  int width = 0, height = 0;
  double light_falloff = 0;         // the far corner this much darker than the near one
  int blur = 0;                     // passes of a 3x3 binomial kernel
  double noise = 0;                 // its spread, of 255
  uint8_t table[3] = {90, 80, 70};  // round the sheet
};

// The sheet as the camera (or scanner) sees it.
RgbPicture Photograph(const Sheet& sheet, const Camera& camera);

// A camera looking at the sheet: the top edge `keystone` shorter than the bottom one, turned
// by `turn_degrees`, the sheet filling about `fill` of the image's width.
Camera Tilted(const Sheet& sheet, int width, int height, double keystone, double turn_degrees,
              double fill);

Quad Mapped(const image_import::Homography& h, const Quad& q);
image_import::DecodedImage Decoded(const RgbPicture& picture);

}  // namespace import_test
