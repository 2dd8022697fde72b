/*
 * Reads glyph rows straight from the emulated PC's memory and paints a box for each set bit, so
 * the lettering follows whichever font the vector and character height select at the time of the
 * call.
 */
#include "big_text.h"

#include <cstdint>

#include "gfx/gfx.h"
#include "hw/pc.h"

namespace samples {

void BigText(int x, int y, std::string_view cp437, int scale_x, int scale_y, int colour) {
  hw::Pc& pc = hw::Machine();
  // The font the text primitives use: vector 43h and the character height of the BIOS data.
  const uint16_t font_offset = pc.PeekW(0, hw::kGraphicsFontVector);
  const uint16_t font_segment = pc.PeekW(0, hw::kGraphicsFontVector + 2);
  const int height = pc.PeekW(hw::kBiosDataSegment, hw::kBiosCharHeight);
  for (size_t i = 0; i < cp437.size(); ++i) {
    const int code = static_cast<unsigned char>(cp437[i]);
    const int left = x + static_cast<int>(i) * 8 * scale_x;
    for (int line = 0; line < height; ++line) {
      // The cast wraps the offset within its 64 KB segment. With height 16, code 65 starts 1040
      // bytes into the font.
      const auto glyph_offset = static_cast<uint16_t>(font_offset + code * height + line);
      const int bits = pc.Peek(font_segment, glyph_offset);
      for (int bit = 0; bit < 8; ++bit) {
        // Bit 7 is the leftmost pixel.
        if ((bits & (0x80 >> bit)) == 0) continue;
        const int x1 = left + bit * scale_x;
        const int y1 = y + line * scale_y;
        gfx::GBox(x1, y1, x1 + scale_x - 1, y1 + scale_y - 1, colour);
      }
    }
  }
}

}  // namespace samples
