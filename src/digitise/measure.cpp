// "Messen": points picked one after the other, marked, announced and written to TABELLE.TMP
// until Escape; then the table is offered for saving.
#include "digitise/commands.h"
#include "digitise/info_strip.h"
#include "digitise/marks.h"
#include "digitise/pause.h"
#include "digitise/pick_point.h"
#include "digitise/points_table.h"
#include "digitise/save_table.h"
#include "digitise/transform.h"
#include "gfx/screen.h"
#include "picture/grafmess.h"

namespace digitise {
namespace {

constexpr double kBetweenPicksSeconds = 0.3;
constexpr double kAnnounceSeconds = 0.25;

}  // namespace

void MeasurePoints() {
  picture::ShowCurrentPicture();
  PointsTable table;
  if (!table.Create()) {
    ReportTableFailure();
    return;
  }
  PickPosition& at = LastPick();
  // Each run starts afresh: the Escape that ended the last one must not end this one.
  int16_t key = 0;
  for (int n = 1;; ++n) {
    WaitMoreThan(gfx::Timer(), kBetweenPicksSeconds);
    PickPoint(at.x, at.y, key);
    if (key == kPickEscape) break;
    MarkMeasuredPoint(at.x, at.y);
    float x = 0;
    float y = 0;
    DiagramX(at.x, at.y, x);
    DiagramY(at.y, at.x, y);
    SaveInfoStrip();
    ShowInfoText(PointInfoText(x, y, n));
    const double shown = gfx::Timer();
    const bool written = table.Append(n, x, y);
    WaitAtLeast(shown, kAnnounceSeconds);
    RestoreInfoStrip();
    if (!written) {
      table.Close();
      ReportTableFailure();
      return;
    }
  }
  if (!table.Close()) {
    ReportTableFailure();
    return;
  }
  SaveTable();
}

}  // namespace digitise
