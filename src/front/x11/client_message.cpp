/*
 * Builds a 32-bit ClientMessage and flushes it out at once; with an empty event mask the server
 * delivers it to the client that created the window.
 */
#include "front/x11/client_message.h"

namespace front::x11 {

void SendClientMessage(Display* display, Window to, Atom type, const std::array<long, 5>& data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = to;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  for (size_t i = 0; i < data.size(); ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display, to, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace front::x11
