// What the panel beside the picture shows, taken from the program's status (the command that
// runs and where it stands, the calibration, the last planimetry) and from TABELLE.TMP read
// through the DOS drive.
#pragma once
#include <string>
#include <vector>

#include "front/window_panel.h"
#include "hw/pc.h"
#include "status/status.h"

namespace front {

// TABELLE.TMP's lines as the program wrote them so far; false when it cannot be read.
bool ReadTable(hw::Pc& pc, std::vector<std::string>& lines);

class PanelWatch {
 public:
  // While a companion program runs the drive is its own.
  void SetCompanionRunning(bool running) { companion_ = running; }

  // The content for the pointer where the program has it; TABELLE.TMP is read again when
  // `reread_table` (the screen changed: a point is announced whenever one is taken).
  PanelContent Content(hw::Pc& pc, bool reread_table);
  // Whether something the content depends on happened since the last Content(), besides the
  // pointer and the screen.
  bool changed(const hw::Pc& pc) const;

 private:
  // The parts of the status the content is made of.
  struct Shown {
    status::Command command = status::Command::kNone;
    status::CalibrationStep calibration_step = status::CalibrationStep::kNone;
    status::SaveStage save_stage = status::SaveStage::kNone;
    bool calibrated = false;
    bool table_begun = false;
    std::string planimetry_result;
    bool ending = false;  // the program waits for the key that ends it

    bool operator==(const Shown&) const = default;
  };
  static Shown Now(const hw::Pc& pc);
  static std::string Hint(const Shown& shown);

  bool companion_ = false;
  bool drawn_ = false;  // Content() ran at least once
  Shown shown_;
  std::vector<std::string> points_;
};

}  // namespace front
