// What the panel beside the picture shows, taken from the program's own state: the menu's
// state and the command it runs, the texts it draws, its calibration through the digitising
// module's transformation, and TABELLE.TMP read through the DOS drive.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "front/window_panel.h"
#include "hw/pc.h"

namespace front {

class PanelWatch {
 public:
  // Every text the program draws (code page 437), as the machine reports it.
  void TextDrawn(std::string_view cp437);
  // Input the window delivers: Enter and the left button pick a point or go on.
  void EnterKey() { Pick(); }
  void LeftPress() { Pick(); }
  // While a companion program runs the drive is its own.
  void SetCompanionRunning(bool running) { companion_ = running; }

  // The content for the pointer where the program has it; TABELLE.TMP is read again when
  // `reread_table` (the screen changed: a point is announced whenever one is taken).
  PanelContent Content(hw::Pc& pc, bool reread_table);
  // Whether something the content depends on happened since the last Content(), besides the
  // pointer and the screen.
  bool changed() const;

 private:
  int RunningCommand();
  static int CommandNow();
  void Pick();
  std::string Hint() const;

  int running_ = 0;            // the menu code of the command that runs, 0 in the menu
  bool instructions_ = false;  // the calibration's instruction box waits for Enter
  int picks_ = 0;              // reference points picked since the box closed
  bool saving_ = false;        // the dialog that saves the measured table
  bool table_shown_ = false;   // a measuring command ran: its table is shown
  bool companion_ = false;
  bool changed_ = true;
  std::vector<std::string> points_;
  std::string result_;
};

}  // namespace front
