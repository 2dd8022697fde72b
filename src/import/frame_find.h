// Finding a chart's plot frame in a picture: the box drawn round the plot area, or the two axis
// lines and their extents.
#pragma once
#include <cstddef>
#include <vector>

#include "import/decoded_image.h"
#include "import/homography.h"

namespace image_import {

// The plot frames of the charts in the image, each as its corners top-left, top-right,
// bottom-right, bottom-left in the image's pixel coordinates (pixel centres at +0.5), in reading
// order: by their centres, rows top to bottom, then left to right. A frame inside another one (a
// grid cell, a legend, a bar) is not listed; neither is a paper's edge, which is no drawn line.
// Where only two axes are drawn, the fourth corner completes the parallelogram of the other three.
std::vector<Quad> FindChartFrames(const DecodedImage& image);

// The frame taken when none is asked for: the largest, of those about as large the first.
size_t LargestFrame(const std::vector<Quad>& frames);

// The quadrilateral's area.
double QuadArea(const Quad& quad);

}  // namespace image_import
