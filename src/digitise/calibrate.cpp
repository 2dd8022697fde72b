// "Kalibrieren": the three reference points, then the dialog of values and divisions.
#include <array>

#include "digitise/calibration.h"
#include "digitise/calibration_dialog.h"
#include "digitise/commands.h"
#include "digitise/marks.h"
#include "digitise/pause.h"
#include "digitise/pick_point.h"
#include "gfx/screen.h"
#include "hw/cp437.h"
#include "picture/grafmess.h"
#include "status/status.h"
#include "ui/msgbox.h"
#include "ui/scrtools.h"

namespace digitise {
namespace {

constexpr int kInstructionsRow = 10;
constexpr int kInstructionsWidth = 46;
constexpr double kMarkPauseSeconds = 0.5;
constexpr int kMinimumDistance = 20;
constexpr int kBottomRow = 479;

struct Pixel {
  int16_t x = 0;
  int16_t y = 0;
};
// Origin, abscissa point, ordinate point.
using ReferencePoints = std::array<Pixel, 3>;

void ShowInstructions() {
  const std::string text = hw::Cp437(
      "Bitte setzen Sie drei Referenzpunkte zur nähreren Charakterisierung des Diagrammes. "
      "Mit den drei Referenzpunkten können auch schief eingescante Grafiken bearbeitet werden. "
      "Desweiteren wird hiermit der x- und y-Maßstab festgelegt. Bitte markieren Sie mit dem "
      "Fadenkreuz "
      "und der linken Maustaste die Punkte in folgender Reihenfolge: Ursprung (linke untere "
      "Ecke), Abzisse (rechts unten) und "
      "Ordinate (links oben).          >ENTER<");
  gfx::Locate(kInstructionsRow, 10);
  status::CalibrationStep& step = status::Writable().calibration_step;
  step = status::CalibrationStep::kInstructions;
  ui::MSGBOX(text, kInstructionsWidth);
  ui::WaitForEnter();
  step = status::CalibrationStep::kOrigin;
  ui::MSGBOX("", kInstructionsWidth);
}

// The abscissa point must lie more than 20 columns right of the origin and the ordinate point
// more than 20 rows above it.
bool FarEnoughApart(const ReferencePoints& p) {
  const int origin_up = kBottomRow - p[0].y;
  const int ordinate_up = kBottomRow - p[2].y;
  return p[0].x + kMinimumDistance < p[1].x && origin_up + kMinimumDistance < ordinate_up;
}

// The point each pick asks for, and the step that follows it.
struct ReferencePick {
  status::Pick pick;
  status::CalibrationStep next;
};
constexpr std::array<ReferencePick, 3> kReferencePicks{{
    {status::Pick::kOrigin, status::CalibrationStep::kAbscissa},
    {status::Pick::kAbscissa, status::CalibrationStep::kOrdinate},
    {status::Pick::kOrdinate, status::CalibrationStep::kValues},
}};

// False when the user pressed Escape during a pick: the calibration is then left and the
// earlier one stays as it was.
bool PickReferencePoints(ReferencePoints& points) {
  PickPosition& at = LastPick();
  int16_t key = 0;
  do {
    picture::ShowCurrentPicture();
    ShowInstructions();
    for (size_t i = 0; i < points.size(); ++i) {
      {
        const status::WaitingPick waiting(kReferencePicks[i].pick);
        PickPoint(at.x, at.y, key);
      }
      if (key == kPickEscape) return false;
      status::Writable().calibration_step = kReferencePicks[i].next;
      Pixel& p = points[i];
      p = {at.x, at.y};
      MarkPoint(p.x, p.y);
      WaitAtLeast(gfx::Timer(), kMarkPauseSeconds);
    }
  } while (!FarEnoughApart(points));
  return true;
}

void StorePoints(const ReferencePoints& p) {
  CalibrationRecord& c = Calibration();
  c.OriginX = p[0].x;
  c.OriginUp = static_cast<int16_t>(kBottomRow - p[0].y);
  c.AbscissaX = p[1].x;
  c.OrdinateUp = static_cast<int16_t>(kBottomRow - p[2].y);
  c.AbscissaSlope = static_cast<float>(static_cast<double>(p[0].y - p[1].y) / (p[1].x - p[0].x));
  c.OrdinateLean = static_cast<float>(static_cast<double>(p[0].x - p[2].x) / (p[0].y - p[2].y));
}

}  // namespace

void Calibrate() {
  ReferencePoints points;
  if (!PickReferencePoints(points)) return;
  StorePoints(points);
  RunCalibrationDialog();
}

}  // namespace digitise
