// The main program: start-up, then the loop that turns menu choices into commands.
#pragma once
#include <string>

namespace shell {

// The status text (code page 437) of a selection code (menu column x 10 + item row).
std::string StatusText(int code);

// Selection code of a menu left with Escape.
inline constexpr int kEscapeCode = 100;

// One pass of the main loop: picture, menu until a choice or a cancel, the command.
void MainLoopPass();

// Runs start-up and the main loop on hw::Machine(). Never returns: the program ends by
// hw::ProgramExit (status 0 through the exit entry) or hw::RuntimeFault.
[[noreturn]] int RunGrafmess();

}  // namespace shell
