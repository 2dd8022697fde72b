// Drop shadows: one colour inside a rectangle of whole video bytes takes another.
#pragma once

namespace ui {
void GPAINTBX(int x1, int y1, int x2, int y2, int from_colour, int to_colour);
}  // namespace ui
