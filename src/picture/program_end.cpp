/*
 * Ends the program by throwing hw::ProgramExit with the error status, after recording the same
 * status on the machine.
 */
#include "picture/program_end.h"

#include "gfx/screen.h"
#include "hw/pc.h"

namespace picture {

void WaitForAnyKey() {
  while (gfx::InKey().empty()) {
  }
}

void MarkEnding() {
  hw::Machine().SetEndingStatus(hw::kExitErrorEnd);
}

void EndProgram() {
  MarkEnding();
  throw hw::ProgramExit{hw::kExitErrorEnd};
}

}  // namespace picture
