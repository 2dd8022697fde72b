// The exit statuses of a run, the program's own ends and the front ends' alike.
#pragma once

namespace hw {

// The program ended through its exit entry, the window was closed, or a script ran out.
inline constexpr int kExitOk = 0;
// The front end could not do its part: a file of its own not written, no window.
inline constexpr int kExitFailed = 1;
// The program ended with an error report or one of its own error ends.
inline constexpr int kExitErrorEnd = 2;
// A usage error of the command line or a bad script line.
inline constexpr int kExitUsage = 64;
// An image given to the import that cannot be read or used.
inline constexpr int kExitUnusableImage = 65;

}  // namespace hw
