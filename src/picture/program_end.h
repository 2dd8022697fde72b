// The picture displays' ends of the program.
#pragma once
#include <string_view>

namespace picture {

// Reads keys without waiting until one arrives.
void WaitForAnyKey();
// Ends the program with the status of an error end; the exit status is set before any wait
// for the user, so ending the session there gives the same status.
[[noreturn]] void EndProgram();
void MarkEnding();

}  // namespace picture
