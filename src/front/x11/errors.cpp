#include "front/x11/errors.h"

namespace front::x11 {
namespace {

unsigned long g_protocol_errors = 0;

int CountError(Display*, XErrorEvent*) {
  ++g_protocol_errors;
  return 0;
}

// Xlib's own handler prints a message; the window's close event says enough.
int IgnoreIoError(Display*) {
  return 0;
}

void NoteLost(Display*, void* lost) {
  *static_cast<bool*>(lost) = true;
}

}  // namespace

QuietErrors::QuietErrors()
    : error_before_(XSetErrorHandler(CountError)),
      io_error_before_(XSetIOErrorHandler(IgnoreIoError)) {}

QuietErrors::~QuietErrors() {
  XSetErrorHandler(error_before_);
  XSetIOErrorHandler(io_error_before_);
}

unsigned long ProtocolErrors() {
  return g_protocol_errors;
}

void WatchConnection(Display* display, bool* lost) {
  XSetIOErrorExitHandler(display, NoteLost, lost);
}

}  // namespace front::x11
