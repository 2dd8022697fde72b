// Xlib's error handling made fit for a module: an error is counted, not printed, and a lost
// connection is noted instead of ending the process.
#pragma once
#include <X11/Xlib.h>

namespace front::x11 {

void InstallErrorHandlers();
// X protocol errors so far, for a caller to compare before and after a request it may expect
// to fail.
unsigned long ProtocolErrors();
// Sets *lost when the connection to `display` breaks.
void WatchConnection(Display* display, bool* lost);

}  // namespace front::x11
