// Pixel to diagram coordinates with the calibration record: slant correction, linear or
// logarithmic division, and rounding that follows the scale.
#pragma once
#include <cstdint>

namespace digitise {

float DiagramX(int16_t x, int16_t y, float& result);
// The row comes first, as the callers pass it.
float DiagramY(int16_t y, int16_t x, float& result);

}  // namespace digitise
