// The main program, start-up and the menu loop (the current picture is picture/grafmess.cpp's).
#include "shell/grafmess.h"

#include "digitise/calibration.h"
#include "digitise/commands.h"
#include "gfx/dos_file.h"
#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "hw/pc.h"
#include "picture/chooser.h"
#include "picture/colour_change.h"
#include "picture/grafmess.h"
#include "shell/menu_flags.h"
#include "shell/module_state.h"
#include "shell/open_picture.h"
#include "shell/startup.h"
#include "status/status.h"
#include "ui/input_codes.h"
#include "ui/pulldnms.h"
#include "ui/scrtools.h"

namespace shell {

namespace {

constexpr int kTypeAheadReads = 20;
constexpr int kVgaMode = 0x12;
constexpr int kTextMode = 3;
constexpr const char* kIntroduction = "INFOBILD.EXE";
constexpr const char* kManual = "HANDBUCH.EXE";

// Survives every redraw, so the status bar stays away after a command until the user
// highlights another entry.
int g_last_status_code = 0;

// The companion runs in text mode. Its result is ignored, so the VGA mode comes back even when it
// could not be started; the picture is drawn again by the next pass of the main loop.
void RunCompanion(const char* program) {
  gfx::SetVideoMode(kTextMode);
  hw::Machine().DosExecute(program);
  gfx::SetVideoMode(kVgaMode);
}

// The main menu's part of the status, for as long as the menu is up however it is left.
class InMainMenu {
 public:
  InMainMenu() { status::Writable().main_menu = true; }
  ~InMainMenu() { status::Writable().main_menu = false; }
  InMainMenu(const InMainMenu&) = delete;
  InMainMenu& operator=(const InMainMenu&) = delete;
};

// Calls PULLDNMS again until it reports a choice; the returns before that serve to follow the
// highlighted entry. The position lives in Menu(), so the next call starts from where this one
// ended.
int ChooseCommand() {
  MenuState& m = Menu();
  const InMainMenu in_menu;
  do {
    status::Writable().menu = m.menu;
    ui::PULLDNMS(MenuText(), MenuFlags(), m.menu, m.item, m.key, m.state);
    // Menu column times 10 plus item row: column 2, row 3 gives 23, the planimeter. CommandOf,
    // CarryOut and StatusText use the same codes and must be changed together.
    const int code = m.menu * 10 + m.item;
    if (code != g_last_status_code) {
      ui::StatusLine(StatusText(code));
      g_last_status_code = code;
    }
  } while (m.state != ui::kMenuChosen);
  // Escape also ends the loop as a choice, so the key tells the two apart. Its code, 100, has no
  // case in CarryOut, and the pass ends without a command.
  return m.key == ui::CharacterKey(hw::ascii::kEscape) ? kEscapeCode : m.menu * 10 + m.item;
}

// Codes without a command, such as 31 and the Escape code, give kNone.
status::Command CommandOf(int code) {
  switch (code) {
    case 1:
      return status::Command::kIntroduction;
    case 11:
      return status::Command::kOpenPicture;
    case 12:
      return status::Command::kManual;
    case 21:
      return status::Command::kCalibrate;
    case 22:
      return status::Command::kMeasure;
    case 23:
      return status::Command::kPlanimeter;
    case 32:
      return status::Command::kChangeColour;
    case 41:
      return status::Command::kQuit;
    default:
      return status::Command::kNone;
  }
}

// The command's part of the status, from its start to its end however it ends.
class RunningCommand {
 public:
  explicit RunningCommand(status::Command command) { Set(command); }
  ~RunningCommand() { Set(status::Command::kNone); }
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;

 private:
  // The sub-steps are cleared at the start as well as at the end, so a command never begins with
  // the pick, calibration step or save stage of an earlier one.
  static void Set(status::Command command) {
    status::ProgramStatus& s = status::Writable();
    s.command = command;
    s.pick = status::Pick::kNone;
    s.calibration_step = status::CalibrationStep::kNone;
    s.save_stage = status::SaveStage::kNone;
  }
};

// The status object has to be a named local: a temporary would be destroyed at once and set the
// command back to kNone before the work began.
void CarryOut(int code) {
  const RunningCommand running(CommandOf(code));
  switch (code) {
    case 1:
      // MainLoopPass hands only the manual's presence to DecideMenuFlags, so the introduction's
      // file is looked up here; when it is absent the choice does nothing.
      if (gfx::DosFileExists(kIntroduction)) RunCompanion(kIntroduction);
      break;
    case 11:
      OpenPicture(picture::ChoosePicture());
      break;
    case 12:
      RunCompanion(kManual);
      break;
    case 21:
      digitise::Calibrate();
      break;
    case 22:
      digitise::MeasurePoints();
      break;
    case 23:
      digitise::Planimeter();
      break;
    case 32:
      picture::ChangeColour();
      break;
    case 41:
      // Leaves the endless loop in RunGrafmess; as the exception unwinds, the command status
      // returns to kNone.
      throw hw::ProgramExit{hw::kExitOk};
    default:
      break;
  }
}

}  // namespace

// With 0 stored, the first highlighted entry whose code is not 0 writes its text again.
void ResetStatusLineState() {
  g_last_status_code = 0;
}

std::string StatusText(int code) {
  switch (code) {
    case 1:
      return hw::Cp437("Zeigen eines Einführungsbildschirmes");
    case 11:
      return hw::Cp437(
          "Einlesen eines gescanten Diagrammes als PCX-Grafik 640x480x16 oder 640x480x2");
    case 12:
      return hw::Cp437("Aufrufen der Dokumentation zu Grafmess V1.0");
    case 21:
      return hw::Cp437("Diagrammgrenzen und Achseneinteilung festlegen");
    case 22:
      return hw::Cp437("Diagrammpunkte manuell vermessen und als Tabellenfile abspeichern");
    case 23:
      return hw::Cp437("Flächenbestimmung von Indikatordiagrammen oder unregelmäßigen Ebenen");
    case 31:
      return hw::Cp437("In dieser Version ununterstützt!");
    case 32:
      return hw::Cp437(
          "Farben des Diagramms werden geändert und die Änderungen können gesichert werden");
    case 41:
      return hw::Cp437("Programm wird ordnungsgemäß beendet.");
    default:
      return " ";
  }
}

// The order matters: the picture is drawn before the mouse pointer appears, and the pointer is
// hidden again before the command runs. The flags are decided anew because the previous command
// may have changed the picture or the calibration.
void MainLoopPass() {
  picture::ShowCurrentPicture();
  ui::DiscardKeys(kTypeAheadReads);
  DecideMenuFlags({picture::CurrentPicture(), digitise::Calibration(), gfx::DosFileExists(kManual)},
                  MenuFlags());
  gfx::MouseShow();
  const int code = ChooseCommand();
  gfx::MouseHide();
  CarryOut(code);
}

int RunGrafmess() {
  g_last_status_code = 0;
  StartUp();
  // Only an exception leaves this loop, so no return value is needed.
  for (;;) MainLoopPass();
}

}  // namespace shell
