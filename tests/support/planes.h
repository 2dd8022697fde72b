// Direct views of the four planes of the 640x480 16-colour screen, past the code under test.
#pragma once
#include <cstdint>

#include "hw/vga.h"

namespace test {

// The colour of pixel (x, y) straight from the four planes.
inline int PixelColour(hw::Vga& vga, int x, int y) {
  const auto offset = static_cast<uint16_t>(80 * y + x / 8);
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int p = 0; p < 4; ++p) colour |= ((vga.PlaneByte(p, offset) >> bit) & 1) << p;
  return colour;
}

inline void SetPixelColour(hw::Vga& vga, int x, int y, int colour) {
  const auto offset = static_cast<uint16_t>(80 * y + x / 8);
  const int bit = 7 - x % 8;
  for (int p = 0; p < 4; ++p) {
    auto byte = vga.PlaneByte(p, offset);
    byte = static_cast<uint8_t>((byte & ~(1 << bit)) | (((colour >> p) & 1) << bit));
    vga.SetPlaneByte(p, offset, byte);
  }
}

}  // namespace test
