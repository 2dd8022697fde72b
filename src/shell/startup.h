// Start-up: the shared configuration, the display, the colour sets and the menu tables.
#pragma once
#include <string>
#include <string_view>

#include "ui/pulldnms.h"

namespace shell {

// The menu tables the menu bar shows (code page 437 texts).
ui::MenuTextTable& MenuText();
ui::MenuFlagsTable& MenuFlags();

// The menu bar's state, column and item row, and the key string it read last.
struct MenuState {
  int state = 1;
  int menu = 0;
  int item = 0;
  std::string key;
};
MenuState& Menu();

// Whether the DOS command line asks for the monochrome colour set ("/B", any case).
bool MonochromeSwitch(std::string_view command_line);
// Writes UiConfig entries 74 to 78 for the colour set or the monochrome set.
void SetColourWords(bool colour_set);
// Fills MenuText and MenuFlags anew with the program's menus.
void FillMenuTables();

// The start-up sequence up to the main loop. A Hercules card without its driver ends the
// program here (hw::ProgramExit{hw::kExitErrorEnd}); a display without 640x480 in 16 colours
// ends it at the mode switch.
void StartUp();

}  // namespace shell
