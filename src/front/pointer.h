// The mouse pointer as the window draws it over the picture: a white arrow with a black
// outline, its tip at the pointer position. It never reaches video memory or screenshots.
#pragma once
#include "hw/pc.h"

namespace front {

void DrawPointer(hw::Frame& frame, int x, int y);

}  // namespace front
