// The 640x480 picture in RGB from the source image through the layout's transform. Each
// picture pixel averages the source area it covers (so shrinking neither aliases nor makes
// moiré of grids), save that ink much darker than that mean, covering enough of the pixel, is
// shown as it is, so thin lines and dots do not fade into the paper; where it covers less than a
// source pixel it interpolates bilinearly. Outside the source the picture is white.
#pragma once
#include <cstdint>
#include <vector>

#include "import/decoded_image.h"
#include "import/homography.h"

namespace image_import {

// With `blank`, it marks the picture's pixels whose centre lies beyond the source.
std::vector<uint8_t> Resample(const DecodedImage& source, const Homography& picture_to_source,
                              std::vector<bool>* blank = nullptr);

}  // namespace image_import
