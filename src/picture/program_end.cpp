/*
 * Records error status 2 on the machine before throwing ProgramExit with the same status, so both
 * carry one value.
 */
#include "picture/program_end.h"

#include "gfx/screen.h"
#include "hw/pc.h"

namespace picture {

constexpr int kErrorEndStatus = 2;

void WaitForAnyKey() {
  while (gfx::InKey().empty()) {
  }
}

void MarkEnding() {
  hw::Machine().SetEndingStatus(kErrorEndStatus);
}

void EndProgram() {
  MarkEnding();
  throw hw::ProgramExit{kErrorEndStatus};
}

}  // namespace picture
