// Large lettering for the title: the BIOS graphics font, each glyph pixel drawn as a block.
#pragma once
#include <string_view>

namespace samples {

// Draws `cp437` with its top left corner at (x, y), each font pixel `scale_x` by `scale_y`
// screen pixels, in colour `colour` (replace mode; other pixels keep their colour).
void BigText(int x, int y, std::string_view cp437, int scale_x, int scale_y, int colour);

}  // namespace samples
