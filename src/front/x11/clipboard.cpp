#include "front/x11/clipboard.h"

#include <X11/Xatom.h>

namespace front::x11 {

bool Clipboard::Offer(const std::string& utf8) {
  text_ = utf8;
  XSetSelectionOwner(display_, atoms_.clipboard, window_, CurrentTime);
  XFlush(display_);
  return XGetSelectionOwner(display_, atoms_.clipboard) == window_;
}

void Clipboard::Requested(const XSelectionRequestEvent& request) {
  XSelectionEvent answer{};
  answer.type = SelectionNotify;
  answer.display = request.display;
  answer.requestor = request.requestor;
  answer.selection = request.selection;
  answer.target = request.target;
  answer.time = request.time;
  // A client of the old protocol names no property: the target's name is the one.
  const Atom property = request.property != None ? request.property : request.target;
  // Text larger than one request would need the incremental protocol: the table never is.
  const size_t most = static_cast<size_t>(XMaxRequestSize(display_)) * 4 - 64;
  answer.property = None;
  if (request.selection == atoms_.clipboard && request.owner == window_) {
    if (request.target == atoms_.targets_atom) {
      const Atom offered[] = {atoms_.targets_atom, atoms_.utf8_string, XA_STRING};
      XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 3);
      answer.property = property;
    } else if ((request.target == atoms_.utf8_string || request.target == XA_STRING) &&
               text_.size() <= most) {
      // The table's text is ASCII, which is Latin-1 as well.
      XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text_.data()),
                      static_cast<int>(text_.size()));
      answer.property = property;
    }
  }
  XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
  XFlush(display_);
}

}  // namespace front::x11
