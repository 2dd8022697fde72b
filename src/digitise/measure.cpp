// "Messen": points picked one after the other, marked, announced and written to TABELLE.TMP
// until Escape; then the table is offered for saving.
#include "digitise/announce_point.h"
#include "digitise/commands.h"
#include "digitise/marks.h"
#include "digitise/pause.h"
#include "digitise/pick_point.h"
#include "digitise/points_table.h"
#include "digitise/save_table.h"
#include "gfx/screen.h"
#include "picture/grafmess.h"
#include "status/status.h"

namespace digitise {

void MeasurePoints() {
  BeginTable();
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
    {
      const status::WaitingPick waiting(status::Pick::kMeasuring);
      PickPoint(at.x, at.y, key);
    }
    if (key == kPickEscape) break;
    ++status::Writable().points_taken;
    MarkMeasuredPoint(at.x, at.y);
    if (!AnnounceAndRecord(table, n, at.x, at.y)) {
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
