// The program's state in every module, back to what a fresh run starts with: a new machine
// (a test, a second run in one process) meets the program as it was loaded.
#pragma once

namespace shell {

void ResetProgramState();

}  // namespace shell
