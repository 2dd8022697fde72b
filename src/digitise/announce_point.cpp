/*
 * Turns a picked pixel into diagram values, shows them briefly in the information strip and
 * records them, putting the strip back even when the write fails.
 */
#include "digitise/announce_point.h"

#include "digitise/info_strip.h"
#include "digitise/pause.h"
#include "digitise/transform.h"
#include "gfx/screen.h"

namespace digitise {
namespace {
constexpr double kAnnounceSeconds = 0.25;
}  // namespace

bool AnnounceAndRecord(PointsTable& table, int number, int16_t x, int16_t y) {
  float diagram_x = 0;
  float diagram_y = 0;
  DiagramX(x, y, diagram_x);
  DiagramY(y, x, diagram_y);
  SaveInfoStrip();
  ShowInfoText(PointInfoText(diagram_x, diagram_y, number));
  // Taken before the append, so that the write's time counts towards the quarter second.
  const double shown = gfx::Timer();
  const bool written = table.Append(number, diagram_x, diagram_y);
  WaitAtLeast(shown, kAnnounceSeconds);
  RestoreInfoStrip();
  return written;
}

}  // namespace digitise
