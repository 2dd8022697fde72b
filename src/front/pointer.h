// The mouse pointer as the window shows it: a white arrow with a black outline, its tip at the
// pointer position. It never reaches video memory or screenshots.
#pragma once
#include <cstdint>
#include <vector>

#include "hw/pc.h"

namespace front {

inline constexpr int kPointerWidth = 11, kPointerHeight = 19;

// Draws the arrow into a frame (where the window cannot use a cursor of its own).
void DrawPointer(hw::Frame& frame, int x, int y);

// The arrow as 0xAARRGGBB pixels, each pixel `scale` by `scale`, for a cursor of the desktop:
// (kPointerWidth * scale) by (kPointerHeight * scale), row by row, transparent around it.
std::vector<uint32_t> PointerImage(int scale);

}  // namespace front
