/*
 * Gathers the panel's content from the program's status, the mouse position and the table file.
 * Content() takes a snapshot with Now(), keeps it in shown_ and builds the hint, values and result
 * from that copy; changed() later compares a fresh snapshot with it to tell whether a new drawing
 * is due. The points are cached in points_, since reading them goes through DOS calls and happens
 * on request alone.
 */
#include "front/window_panel_watch.h"

#include "digitise/info_strip.h"
#include "digitise/points_table.h"
#include "digitise/transform.h"
#include "hw/cp437.h"
#include "hw/mouse_driver.h"

namespace front {
namespace {

constexpr size_t kReadChunk = 0xFFFF;  // the most one DOS read takes

// Both ends that stop a start which cannot go on mark the program's end before their key.
bool Ending(const hw::Pc& pc) {
  return pc.ending_status() != hw::kExitOk;
}

}  // namespace

// `lines` is replaced only after the file was read to its end; on failure it keeps what it held.
// Text after the last CR LF is left out, so a line still being written does not show: "a\r\nb"
// gives just "a".
bool ReadTable(hw::Pc& pc, std::vector<std::string>& lines) {
  int handle = -1;
  if (pc.DosOpen(digitise::kTableFile, hw::DosAccess::kRead, handle) != hw::DosError::kNone) {
    return false;
  }
  // Read to the end, one DOS read's worth at a time: the newest lines are the last ones.
  std::string text;
  bool read = true;
  // A full chunk means there may be more, a shorter one is the end. 70000 bytes take two reads,
  // 65535 and 4465; a file of exactly 65535 takes a second read that returns 0.
  for (size_t count = kReadChunk; read && count == kReadChunk;) {
    const size_t at = text.size();
    text.resize(at + kReadChunk);
    read = pc.DosRead(handle, {reinterpret_cast<uint8_t*>(text.data() + at), kReadChunk}, count) ==
           hw::DosError::kNone;
    text.resize(at + (read ? count : 0));
  }
  // Closed before the result is looked at, so a failed read does not leave the handle open.
  pc.DosClose(handle);
  if (!read) return false;
  lines.clear();
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return true;
}

PanelWatch::Shown PanelWatch::Now(const hw::Pc& pc) {
  const status::ProgramStatus& s = status::Current();
  // The values follow the order in which Shown declares its members. Several are bools, so a
  // swapped pair would still compile.
  return {s.command,     s.calibration_step,  s.save_stage, s.calibrated(),
          s.table_begun, s.planimetry_result, Ending(pc)};
}

bool PanelWatch::changed(const hw::Pc& pc) const {
  return !drawn_ || Now(pc) != shown_;
}

// The program's end comes before any command, because the command may still be set while the
// ending key is awaited.
std::string PanelWatch::Hint(const Shown& shown) {
  using status::CalibrationStep;
  using status::Command;
  using status::SaveStage;
  if (shown.ending) return "Taste drücken: Programmende";
  switch (shown.command) {
    case Command::kNone:
      return "Menü: Maus oder Alt und Pfeiltasten";
    case Command::kCalibrate:
      switch (shown.calibration_step) {
        case CalibrationStep::kInstructions:
          return "Anleitung lesen, Enter weiter";
        case CalibrationStep::kNone:  // the picture is drawn anew before the instructions
        case CalibrationStep::kOrigin:
          return "Ursprung (links unten) anklicken (1 von 3)";
        case CalibrationStep::kAbscissa:
          return "Abszisse (rechts unten) anklicken (2 von 3)";
        case CalibrationStep::kOrdinate:
          return "Ordinate (links oben) anklicken (3 von 3)";
        case CalibrationStep::kValues:
          return "Werte und Teilung eingeben";
      }
      return "";
    case Command::kMeasure:
      switch (shown.save_stage) {
        case SaveStage::kName:
          return "Dateinamen eingeben, Enter sichert";
        case SaveStage::kOverwrite:
          return "J überschreibt, andere Taste: neuer Name";
        case SaveStage::kSaved:
          return "Taste oder Klick: zurück zum Menü";
        // No saving under way: leaves the inner switch for the hint on measuring below.
        case SaveStage::kNone:
          break;
      }
      return "Punkt anklicken, Enter übernimmt, Esc beendet";
    case Command::kPlanimeter:
      if (!shown.planimetry_result.empty()) return "Taste drücken: weiter";
      return "Eckpunkte anklicken, Enter übernimmt, Esc schließt den Umriss";
    default:
      return "";
  }
}

PanelContent PanelWatch::Content(hw::Pc& pc, bool reread_table) {
  // Stored before anything is read from it, so that hint, values and result belong to the same
  // state changed() will compare with.
  shown_ = Now(pc);
  drawn_ = true;
  PanelContent content;
  content.x = pc.mouse().x();
  content.y = pc.mouse().y();
  if (shown_.calibrated) {
    float x = 0, y = 0;
    digitise::DiagramX(static_cast<int16_t>(content.x), static_cast<int16_t>(content.y), x);
    // DiagramY takes its own coordinate first, so the arguments are the other way round than for
    // DiagramX.
    digitise::DiagramY(static_cast<int16_t>(content.y), static_cast<int16_t>(content.x), y);
    content.values = digitise::CoordinateText(x, y);
  }
  content.hint = hw::Cp437(Hint(shown_));
  // Where this does not hold, points_ keeps the lines of the last read and the panel goes on
  // showing them.
  if (shown_.table_begun && reread_table && !companion_) {
    if (!ReadTable(pc, points_)) points_.clear();
  }
  content.points = points_;
  content.result = shown_.planimetry_result;
  return content;
}

}  // namespace front
