// The panel the input dialogs stand on: a light blue face in a white one-pixel frame, with a
// black shadow six pixels to the right and below (seven at the bottom).
#pragma once

namespace ui {

// The face from pixel (left, top) to (right, bottom), both included.
void DrawPanel(int left, int top, int right, int bottom);

}  // namespace ui
