// Point picking with the crosshair: the mouse or the arrow keys move it, the left button or
// Enter confirms, Escape cancels; the right button held shows the diagram coordinates.
#pragma once
#include <cstdint>

#include "ui/input_codes.h"

namespace digitise {

// Key codes PickPoint returns besides the last key read.
inline constexpr int16_t kPickEscape = ui::kKeyEscape;
inline constexpr int16_t kPickEnter = 100;

// x, y: start position on entry, the picked pixel on return. key: 27 after Escape (also on
// entry: the pick then returns at once), 100 after Enter, otherwise the last key code read.
// With a mouse driver every pass takes the driver's position; without one the pick keeps its
// own position, which only the arrow keys move.
void PickPoint(int16_t& x, int16_t& y, int16_t& key);

// Where the digitising commands start their picks: the last picked place, so that without a
// mouse the keyboard keeps its place from one pick and one command to the next.
struct PickPosition {
  int16_t x = 320;
  int16_t y = 240;
};
PickPosition& LastPick();

}  // namespace digitise
