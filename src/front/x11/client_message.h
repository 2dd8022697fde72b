// A message of five numbers from one X client to another's window, as the window manager and
// drag-and-drop protocols use them.
#pragma once
#include <X11/Xlib.h>

#include <array>

namespace front::x11 {

void SendClientMessage(Display* display, Window to, Atom type, const std::array<long, 5>& data);

}  // namespace front::x11
