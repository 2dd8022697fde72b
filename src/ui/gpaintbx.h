// Drop shadows: one colour inside a rectangle of whole video bytes takes another.
#pragma once

namespace ui {
// As `from_colour`: the colour start-up presets, or without one the colour of the screen's
// top row above the rectangle's left edge.
inline constexpr int kPresetColour = -1;
void GPAINTBX(int x1, int y1, int x2, int y2, int from_colour, int to_colour);
}  // namespace ui
