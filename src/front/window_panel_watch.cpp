/*
 * Follows the running command step by step and turns that into the panel's content. Drawn texts
 * and picks arrive as notifications and move a few step flags; the menu state is polled and
 * compared with the command last seen. RunningCommand is where a change of command resets those
 * flags, so TextDrawn, Pick and Content call it before they use them. Content then gathers
 * pointer, diagram values, hint, table lines and result into one record.
 */
#include "front/window_panel_watch.h"

#include <array>

#include "digitise/calibration.h"
#include "digitise/info_strip.h"
#include "digitise/points_table.h"
#include "digitise/transform.h"
#include "hw/cp437.h"
#include "hw/mouse_driver.h"
#include "shell/startup.h"

namespace front {
namespace {

// The menu's state while the chosen command runs, and the codes of the commands.
constexpr int kChosen = 4;
constexpr int kCalibrate = 21, kMeasure = 22, kPlanimeter = 23;
constexpr size_t kLongestTable = 64 * 1024;

bool Contains(std::string_view text, const std::string& cp437) {
  return text.find(cp437) != std::string_view::npos;
}

bool Calibrated() {
  // Each axis needs its reference point to differ from the origin along that axis; one axis alone
  // is not enough.
  const digitise::CalibrationRecord& c = digitise::Calibration();
  return c.AbscissaX != c.OriginX && c.OrdinateUp != c.OriginUp;
}

// TABELLE.TMP's lines as the program wrote them so far; false when it cannot be read.
bool ReadTable(hw::Pc& pc, std::vector<std::string>& lines) {
  int handle = -1;
  if (pc.DosOpen(digitise::kTableFile, hw::DosAccess::kRead, handle) != hw::DosError::kNone) {
    return false;
  }
  std::string text(kLongestTable, '\0');
  size_t count = 0;
  const bool read = pc.DosRead(handle, {reinterpret_cast<uint8_t*>(text.data()), text.size()},
                               count) == hw::DosError::kNone;
  // Closed before the result is looked at, so that a failed read leaves no handle open.
  pc.DosClose(handle);
  if (!read) return false;
  text.resize(count);
  lines.clear();
  size_t start = 0;
  // Only lines ended by CR LF are taken: from "a", CR LF, "b" comes "a", while the unfinished "b"
  // is left out.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return true;
}

}  // namespace

void PanelWatch::TextDrawn(std::string_view cp437) {
  // The calibration's instruction box, the save dialog's title, the planimetry's result.
  static const std::string kInstructions = hw::Cp437("Referenzpunkte");
  static const std::string kSaving = hw::Cp437("Diagrammdaten sichern");
  static const std::string kResult = hw::Cp437("Fläche:");
  RunningCommand();  // a command that just began starts from its first step
  if (Contains(cp437, kInstructions)) {
    instructions_ = true;
    picks_ = 0;
  } else if (Contains(cp437, kSaving)) {
    saving_ = true;
  } else if (Contains(cp437, kResult)) {
    result_ = std::string(cp437);
  } else {
    return;
  }
  changed_ = true;
}

void PanelWatch::Pick() {
  if (RunningCommand() != kCalibrate) return;
  // The first pick only closes the instruction box, the ones after it count. Box, Enter, click
  // leaves picks_ at 1, and the hint asks for point 2 of 3.
  if (instructions_) {
    instructions_ = false;
  } else {
    ++picks_;
  }
  changed_ = true;
}

int PanelWatch::CommandNow() {
  const shell::MenuState& menu = shell::Menu();
  // Menu 2 with item 1 gives 21, which is kCalibrate; 0 stands for no running command.
  return menu.state == kChosen ? menu.menu * 10 + menu.item : 0;
}

bool PanelWatch::changed() const {
  return changed_ || CommandNow() != running_;
}

int PanelWatch::RunningCommand() {
  const int running = CommandNow();
  if (running != running_) {
    // The steps belong to one command and end with it, also on the return to the menu. The result
    // and table_shown_ outlast it, so the last result stays on view until the next measuring
    // command begins.
    running_ = running;
    instructions_ = false;
    picks_ = 0;
    saving_ = false;
    if (running == kMeasure || running == kPlanimeter) {
      table_shown_ = true;
      result_.clear();
    }
  }
  return running;
}

std::string PanelWatch::Hint() const {
  static const std::array<const char*, 3> kReferencePoints{
      "Ursprung (links unten) anklicken (1 von 3)",
      "Abszisse (rechts unten) anklicken (2 von 3)",
      "Ordinate (links oben) anklicken (3 von 3)",
  };
  switch (running_) {
    case 0:
      return "Menü: Maus oder Alt und Pfeiltasten";
    case kCalibrate:
      if (instructions_) return "Anleitung lesen, Enter weiter";
      // Picks go on being counted after the third, so this bound also protects the array.
      if (picks_ < 3) return kReferencePoints[static_cast<size_t>(picks_)];
      return "Werte und Teilung eingeben";
    case kMeasure:
      if (saving_) return "Dateinamen eingeben, Enter sichert";
      return "Punkt anklicken, Enter übernimmt, Esc beendet";
    case kPlanimeter:
      if (!result_.empty()) return "Taste drücken: weiter";
      return "Eckpunkte anklicken, Enter übernimmt, Esc schließt den Umriss";
    default:
      return "";
  }
}

PanelContent PanelWatch::Content(hw::Pc& pc, bool reread_table) {
  // Has to come before Hint(), which reads running_ and the step flags as they were last stored.
  RunningCommand();
  changed_ = false;
  PanelContent content;
  content.x = pc.mouse().x();
  content.y = pc.mouse().y();
  if (Calibrated()) {
    float x = 0, y = 0;
    // Each function takes the pixel of its own axis first, hence the swapped arguments.
    digitise::DiagramX(static_cast<int16_t>(content.x), static_cast<int16_t>(content.y), x);
    digitise::DiagramY(static_cast<int16_t>(content.y), static_cast<int16_t>(content.x), y);
    content.values = digitise::CoordinateText(x, y);
  }
  content.hint = hw::Cp437(Hint());
  if (table_shown_ && reread_table && !companion_) {
    // A table that cannot be read empties the list; when no reading is due, the previous lines
    // stay.
    if (!ReadTable(pc, points_)) points_.clear();
  }
  content.points = points_;
  content.result = result_;
  return content;
}

}  // namespace front
