// Drop shadows: only the pixels of one colour inside the rectangle darken, so the picture
// under the shadow stays readable.
#include "ui/gpaintbx.h"

#include "gfx/gfx.h"
#include "gfx/mouse.h"
#include "gfx/ui_config.h"

namespace ui {

void GPAINTBX(int x1, int y1, int x2, int y2, int from_colour, int to_colour) {
  int from = from_colour;
  if (from == kPresetColour) {
    const int preset = gfx::UiConfig(gfx::kShadowColour);
    from = preset != 0 ? preset : gfx::GPoint(8 * x1, 0);
  }
  gfx::MouseHide();
  for (int y = y1; y <= y2; ++y) {
    for (int column = x1; column <= x2; ++column) gfx::GRecolourByte(column, y, from, to_colour);
  }
  gfx::MouseShow();
}

}  // namespace ui
