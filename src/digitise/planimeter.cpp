// "Planimetrieren", the command: the corners of an outline until Escape, then the fill, the
// count and the four results in diagram units. The arithmetic and pixel work it calls on is
// planimetry.cpp's.
#include <string>
#include <vector>

#include "digitise/announce_point.h"
#include "digitise/commands.h"
#include "digitise/info_strip.h"
#include "digitise/pause.h"
#include "digitise/pick_point.h"
#include "digitise/planimetry.h"
#include "digitise/points_table.h"
#include "gfx/gfx.h"
#include "gfx/screen.h"
#include "hw/cp437.h"
#include "picture/grafmess.h"
#include "status/status.h"
#include "ui/number_text.h"
#include "ui/scrtools.h"

namespace digitise {
namespace {

constexpr int kSurroundingsColour = hw::kCyan;

std::string WaitForUser() {
  std::string key;
  ui::WaitKeyOrClick(key);
  return key;
}

// False when the table could not be written; the corners are then given up.
bool PickCorners(Outline& outline, PointsTable& table) {
  PickPosition& at = LastPick();
  int16_t key = 0;
  Corner previous;
  for (int n = 1;; ++n) {
    WaitMoreThan(gfx::Timer(), kBetweenPicksSeconds);
    {
      const status::WaitingPick waiting(status::Pick::kPlanimetry);
      PickPoint(at.x, at.y, key);
    }
    if (key == kPickEscape) return true;
    ++status::Writable().points_taken;
    const Corner corner{at.x, at.y};
    if (outline.empty()) {
      gfx::GLine(corner.x, corner.y, corner.x, corner.y, kOutlineColour);
    } else {
      gfx::GLine(previous.x, previous.y, corner.x, corner.y, kOutlineColour);
    }
    outline.Add(corner);
    previous = corner;
    if (!AnnounceAndRecord(table, n, corner.x, corner.y)) return false;
  }
}

void FillOutline(const Outline& outline) {
  const Corner first = outline.corners().front();
  const Corner last = outline.corners().back();
  gfx::GLine(last.x, last.y, first.x, first.y, kOutlineColour);
  if (const auto start = FillStart(outline)) {
    gfx::FloodFill(start->x, start->y, kOutlineColour, kOutlineColour);
  }
  SaveInfoStrip();
  ShowInfoText(hw::Cp437("Zur weiteren Berechnung beliebige Taste drücken."));
  WaitForUser();
  RestoreInfoStrip();
}

// The box's pixels outside the outline turn colour 3, so only the outline, its filling and
// picture pixels of colour 2 keep colour 2.
void MarkSurroundings(const Outline& o) {
  const int left = o.min_x(), right = o.max_x(), top = o.min_y(), bottom = o.max_y();
  gfx::GFrame(left - 1, top - 1, right + 1, bottom + 1, kSurroundingsColour);
  gfx::GFrame(left - 2, top - 2, right + 2, bottom + 2, kOutlineColour);
  gfx::FloodFill(left, bottom, kSurroundingsColour, kOutlineColour);
  gfx::FloodFill(left, top, kSurroundingsColour, kOutlineColour);
  gfx::FloodFill(right, top, kSurroundingsColour, kOutlineColour);
  gfx::FloodFill(right, bottom, kSurroundingsColour, kOutlineColour);
}

// The pixels are read before the progress text is drawn over the strip, so the text never
// hides outline pixels from the count.
PixelCount Count(const Outline& outline) {
  const std::vector<int32_t> inside_by_column = InsideByColumn(outline);
  const int32_t rows = outline.max_y() - outline.min_y() + 1;
  PixelCount count;
  SaveInfoStrip();
  for (const int32_t inside : inside_by_column) {
    ShowInfoText(ui::NumberText(count.total) + " Bildpunkte");
    count.total += rows;
    count.inside += inside;
    RestoreInfoStrip();
  }
  RestoreInfoStrip();
  return count;
}

}  // namespace

void Planimeter() {
  BeginTable();
  picture::ShowCurrentPicture();
  PointsTable table;
  if (!table.Create()) {
    ReportTableFailure();
    return;
  }
  Outline outline;
  const bool written = PickCorners(outline, table);
  if (!table.Close() || !written) {
    ReportTableFailure();
    return;
  }
  // Escape at the first corner: nothing to evaluate.
  if (outline.empty()) return;
  FillOutline(outline);
  MarkSurroundings(outline);
  const PlanimetryResults results = EvaluateOutline(outline, Count(outline));
  SaveInfoStrip();
  std::string& result = status::Writable().planimetry_result;
  result = ResultText(results);
  ShowInfoText(result);
  WaitForUser();
}

}  // namespace digitise
