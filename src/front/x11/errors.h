// Xlib's error handling made fit for a module: an error is counted, not printed, and a lost
// connection is noted instead of ending the process.
#pragma once
#include <X11/Xlib.h>

namespace front::x11 {

// While it lives, X protocol errors are counted and a lost connection prints nothing. Xlib's
// handlers are the whole process's: whatever was there before comes back after it.
class QuietErrors {
 public:
  QuietErrors();
  ~QuietErrors();
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  XErrorHandler error_before_;
  XIOErrorHandler io_error_before_;
};

// X protocol errors so far, for a caller to compare before and after a request it may expect
// to fail.
unsigned long ProtocolErrors();
// Sets *lost when the connection to `display` breaks, instead of ending the process.
void WatchConnection(Display* display, bool* lost);

}  // namespace front::x11
