// Light that falls off across a photographed page shows the paper in many shades; the picture's
// colours are chosen after the paper's brightness is estimated everywhere and divided out.
#pragma once
#include <cstdint>
#include <vector>

namespace image_import {

// Divides each pixel of the 640x480 RGB picture by the paper's colour estimated round it, so
// the paper is white throughout; a picture evenly lit on white paper stays as it is. `blank`
// marks the pixels beyond the source (white, but no paper to measure by).
void EvenOutLight(std::vector<uint8_t>& rgb, const std::vector<bool>& blank);

}  // namespace image_import
