// The blinking cursor: the phase follows the remainder of the BIOS tick count, so the cursor
// changes phase whenever that remainder wraps, however often the editor calls in between.
#include "ui/cursor.h"

#include <cstdint>

#include "gfx/gfx.h"

namespace ui {
namespace {

// Exclusive-or with white: the same lines drawn twice leave the field as it was.
constexpr int kXorWhite = gfx::XorColour(hw::kWhite);
// Above any remainder of a real period, so the call after a forced toggle toggles again at
// once: the editor shows the cursor as soon as it draws it.
constexpr int32_t kAfterForced = 32000;

int32_t g_previous_remainder = 0;

}  // namespace

void CURSOR(int x, int y, int width, int height, int& visible, int period) {
  const bool forced = period < 1;
  const int32_t remainder = forced ? kAfterForced : gfx::BiosTicks() % period;
  if (forced || g_previous_remainder > remainder) {
    for (int i = 0; i < width; ++i) gfx::GLine(x + i, y, x + i, y + height, kXorWhite);
    visible = ~visible;
  }
  g_previous_remainder = remainder;
}

void ResetCursorState() {
  g_previous_remainder = 0;
}

}  // namespace ui
