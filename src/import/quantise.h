// The picture's colours: 16 palette entries of which the program's own (0, 1, 2, 3, 7, 9, 12, 14,
// 15) stay standard, so its menus and dialogs look the same over any picture, and 2 and 3 are
// never used; or black and white for line scans.
#pragma once
#include <cstdint>
#include <vector>

#include "import/picture_screen.h"

namespace image_import {

struct ColouredPicture {
  std::vector<uint8_t> colours;  // one colour number per pixel, 640x480
  Palette palette;
};

// Near greys become black, light grey or white; the seven free entries take the picture's inks,
// one for each hue its coloured pixels gather round, the most ink first, and coloured pixels
// the nearest of those and the program's blue, light blue, light red and yellow. `dither` asks
// for error diffusion.
ColouredPicture QuantiseSixteen(const std::vector<uint8_t>& rgb, bool dither);

// Black 0 and white 1 on either side of Otsu's threshold of the brightness; `dither` spreads
// each pixel's difference from the black or white it became over its neighbours still to come.
ColouredPicture ThresholdTwo(const std::vector<uint8_t>& rgb, bool dither);

}  // namespace image_import
