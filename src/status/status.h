// What the program is doing, for the hosts beside it (the window's panel and what comes after
// it): the command that runs, the point a pick waits for, the calibration, the current picture
// and the last area measured. The program's modules keep it current where their state changes;
// hosts read it through Current() and never write it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace status {

// The picture a run starts with.
inline constexpr const char* kStartPicture = "grafmess.pic";

// The calibration as the transformation reads it (all 0 at program start).
struct CalibrationRecord {
  int16_t OriginX = 0;
  int16_t AbscissaX = 0;
  int16_t OriginUp = 0;
  int16_t OrdinateUp = 0;
  float LeftValue = 0;
  float RightValue = 0;
  float LowerValue = 0;
  float UpperValue = 0;
  int16_t LogAbscissa = 0;
  int16_t LogOrdinate = 0;
  float AbscissaSlope = 0;
  float OrdinateLean = 0;

  bool operator==(const CalibrationRecord&) const = default;
};

// The commands of the menu bar.
enum class Command {
  kNone,  // no command runs: the main loop shows its picture or its menu
  kIntroduction,
  kOpenPicture,
  kManual,
  kCalibrate,
  kMeasure,
  kPlanimeter,
  kChangeColour,
  kQuit,
};

// What a pick waits for while the crosshair follows the mouse.
enum class Pick {
  kNone,
  kOrigin,    // the calibration's first reference point
  kAbscissa,  // its second
  kOrdinate,  // its third
  kMeasuring,
  kPlanimetry,
};

// Where the calibration command stands; it stays at a point's step from the pick before it to
// the pick itself, through the pause that shows the mark of the previous point.
enum class CalibrationStep {
  kNone,
  kInstructions,  // the box that explains the reference points waits for Enter
  kOrigin,
  kAbscissa,
  kOrdinate,
  kValues,  // the points are taken: the dialog of values and divisions
};

// The box the dialog that saves a measured table shows last.
enum class SaveStage {
  kNone,
  kName,       // the name field, or a message about the name that leads back to it
  kOverwrite,  // the question whether the existing file is replaced
  kSaved,      // the confirmation
};

struct ProgramStatus {
  Command command = Command::kNone;
  // The main loop waits in its menu bar for a choice: no command and no box of one is open.
  bool main_menu = false;
  // The title of the menu bar that is open (0 the first), kept while the menu is up.
  int menu = 0;
  // The file chooser waits for a choice: its pictures' DOS names, the first entry highlighted.
  // Empty at any other time.
  std::vector<std::string> chooser_list;
  Pick pick = Pick::kNone;
  CalibrationStep calibration_step = CalibrationStep::kNone;
  SaveStage save_stage = SaveStage::kNone;
  // The one calibration of the run, the one the transformation uses.
  CalibrationRecord calibration;
  // The current picture's DOS file name.
  std::string picture = kStartPicture;
  // A measuring or planimetry command began TABELLE.TMP in this run.
  bool table_begun = false;
  // How often the current picture was drawn afresh from its file: until the program draws
  // over it, the screen shows the picture and nothing else.
  int64_t picture_shows = 0;
  // The points measuring and planimetry picks took, counted over the run.
  int64_t points_taken = 0;
  // The result line (code page 437) of the planimetry whose corners TABELLE.TMP holds; empty
  // before one ends and once a new table is begun.
  std::string planimetry_result;

  // As the menu has it: measuring is available once the x reference values differ. Picked
  // points alone (the values still to come) make no transformation yet.
  bool calibrated() const { return calibration.LeftValue != calibration.RightValue; }
};

// For the hosts.
const ProgramStatus& Current();

// For the program's modules, which own what it holds.
ProgramStatus& Writable();

// The record as a fresh run starts with it.
void ResetModuleState();

// A pick waits for its point for as long as this lives.
class WaitingPick {
 public:
  explicit WaitingPick(Pick pick) { Writable().pick = pick; }
  ~WaitingPick() { Writable().pick = Pick::kNone; }
  WaitingPick(const WaitingPick&) = delete;
  WaitingPick& operator=(const WaitingPick&) = delete;
};

}  // namespace status
