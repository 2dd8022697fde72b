/*
 * Runs the pick loop: each pass reads a key, then the mouse, applies an arrow step and redraws the
 * crosshair, until the left button, Enter or Escape ends it. The position lives in the caller's x
 * and y; the commands pass those of LastPick(), so the next pick resumes there.
 */
#include "digitise/pick_point.h"

#include <string>

#include "digitise/crosshair.h"
#include "digitise/info_strip.h"
#include "digitise/module_state.h"
#include "digitise/pause.h"
#include "digitise/transform.h"
#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "ui/input_codes.h"
#include "ui/scrtools.h"

namespace digitise {
namespace {

constexpr int kLastColumn = 639;
constexpr int kLastRow = 479;
constexpr double kDisplaySeconds = 0.1;
constexpr double kStepSeconds = 0.25;
constexpr int kFlushReads = 20;

void ShowCoordinates(int16_t x, int16_t y) {
  const double start = gfx::Timer();
  // The strip is saved with the crosshair's lines in it and restored before they move again, so
  // later exclusive-or drawing still erases them.
  SaveInfoStrip();
  float value_x = 0;
  float value_y = 0;
  DiagramX(x, y, value_x);
  DiagramY(y, x, value_y);
  ShowInfoText(CoordinateText(value_x, value_y));
  WaitMoreThan(start, kDisplaySeconds);
  RestoreInfoStrip();
}

// One pixel in the arrow's direction, unless that leaves the screen. False for other keys.
bool ArrowStep(int scan, int16_t& x, int16_t& y) {
  switch (scan) {
    case hw::scan::kUp:
      if (y > 0) --y;
      return true;
    case hw::scan::kDown:
      if (y < kLastRow) ++y;
      return true;
    case hw::scan::kLeft:
      if (x > 0) --x;
      return true;
    case hw::scan::kRight:
      if (x < kLastColumn) ++x;
      return true;
    default:
      return false;
  }
}

PickPosition g_last_pick;

}  // namespace

void PickPoint(int16_t& x, int16_t& y, int16_t& key) {
  const bool has_mouse = gfx::MousePresent() != 0;
  CrosshairLines crosshair;
  int buttons = 0;
  bool entered = false;
  while (!entered && (buttons & ui::kLeftButton) == 0 && key != kPickEscape) {
    if ((buttons & ui::kRightButton) != 0) ShowCoordinates(x, y);
    const std::string pressed = gfx::InKey();
    if (!pressed.empty()) key = static_cast<uint8_t>(pressed[0]);
    if (has_mouse) {
      int mouse_x = 0;
      int mouse_y = 0;
      gfx::MouseGetState(mouse_x, mouse_y, buttons);
      x = static_cast<int16_t>(mouse_x);
      y = static_cast<int16_t>(mouse_y);
    }
    if (key == ui::kKeyEnter) {
      entered = true;
      // Replaces the Enter code, which would confirm the next pick at once if the caller reuses
      // key.
      key = kPickEnter;
    }
    const bool extended = pressed.size() == 2 && pressed[0] == '\0';
    if (extended && ArrowStep(static_cast<uint8_t>(pressed[1]), x, y)) {
      // The next pass takes the driver's position again and would otherwise undo the step.
      gfx::MouseSetPosition(x, y);
      WaitAtLeast(gfx::Timer(), kStepSeconds);
      // Drops repeats queued during the pause, so a held arrow does not run on after release.
      ui::DiscardKeys(kFlushReads);
    }
    crosshair.MoveTo(x, y);
  }
  crosshair.Remove();
}

PickPosition& LastPick() {
  return g_last_pick;
}

void ResetLastPickState() {
  g_last_pick = {};
}

}  // namespace digitise
