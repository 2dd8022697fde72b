// The picture's colours: 16 palette entries of which the program's own (0, 1, 2, 3, 7, 12, 15)
// stay standard and 2 and 3 are never used, or black and white for line scans.
#pragma once
#include <cstdint>
#include <vector>

#include "import/picture_screen.h"

namespace image_import {

struct ColouredPicture {
  std::vector<uint8_t> colours;  // one colour number per pixel, 640x480
  Palette palette;
};

// libimagequant chooses nine colours for the free entries beside the fixed black, blue, light
// grey, light red and white; `dither` asks for error diffusion.
ColouredPicture QuantiseSixteen(const std::vector<uint8_t>& rgb, bool dither);

// Black 0 and white 1 on either side of Otsu's threshold of the brightness; `dither` spreads
// each pixel's difference from the black or white it became over its neighbours still to come.
ColouredPicture ThresholdTwo(const std::vector<uint8_t>& rgb, bool dither);

}  // namespace image_import
