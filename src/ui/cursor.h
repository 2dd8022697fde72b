// The editor's blinking cursor, drawn with exclusive-or so one call shows and removes it.
#pragma once

namespace ui {

// Period for a toggle now, whatever the clock says.
inline constexpr int kCursorToggleNow = -1;

// Toggles the bar of `width` pixel columns from (x, y) to (x, y + height) and flips `visible`
// when a multiple of `period` timer ticks has passed since the previous call, or at once for
// kCursorToggleNow. A period below 1 is taken as kCursorToggleNow.
void CURSOR(int x, int y, int width, int height, int& visible, int period);

// Back to the state of a fresh run (no call seen yet).
void ResetCursorState();

}  // namespace ui
