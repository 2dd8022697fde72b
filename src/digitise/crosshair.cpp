/*
 * Moves a two-line crosshair, using the remembered position to erase the old lines.
 */
#include "digitise/crosshair.h"

#include "gfx/gfx.h"

namespace digitise {
namespace {

constexpr int kCrossColour = gfx::XorColour(hw::kCyan);
constexpr int kRight = 639;
constexpr int kBottom = 479;

void Vertical(int x) {
  gfx::GLine(x, 0, x, kBottom, kCrossColour);
}
void Horizontal(int y) {
  gfx::GLine(0, y, kRight, y, kCrossColour);
}

}  // namespace

void CrosshairLines::MoveTo(int x, int y) {
  // With x unchanged the two draws would cancel out and only make the line blink.
  if (!drawn_ || x != x_) {
    Vertical(x);
    if (drawn_) Vertical(x_);
    x_ = x;
  }
  if (!drawn_ || y != y_) {
    Horizontal(y);
    if (drawn_) Horizontal(y_);
    y_ = y;
  }
  // Set after both axes, as each tests it before erasing an old line.
  drawn_ = true;
}

void CrosshairLines::Remove() {
  if (!drawn_) return;
  Vertical(x_);
  Horizontal(y_);
  drawn_ = false;
}

}  // namespace digitise
