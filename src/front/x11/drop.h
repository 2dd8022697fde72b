// Files dropped on the window by the drag-and-drop protocol of X (XDND, version 5): the window
// takes what is offered as a list of URIs and makes one drop of each local file of it.
#pragma once
#include <X11/Xlib.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "front/window_display.h"
#include "front/x11/atoms.h"

namespace front::x11 {

// The paths of the local files a text/uri-list names, percent-decoded; URIs of another scheme
// or machine, and malformed ones, are left out.
std::vector<std::string> LocalPaths(std::string_view uri_list, std::string_view host_name);

class DropTarget {
 public:
  DropTarget(Display* display, Window window, const Atoms& atoms)
      : display_(display), window_(window), atoms_(atoms) {}

  // Tells drag sources that the window takes drops.
  void Announce();
  // False when the message is none of the protocol's.
  bool Message(const XClientMessageEvent& message);
  // The dropped selection has arrived (or could not be had).
  void Arrived(const XSelectionEvent& event, std::deque<WindowEvent>& out);

 private:
  bool Offered(const XClientMessageEvent& enter) const;
  void Send(Atom type, long l1, long l2, long l3, long l4);
  void Finish(bool accepted);

  Display* display_;
  Window window_;
  const Atoms& atoms_;
  Window source_ = None;
  bool offered_ = false;  // the source has our kind of data
  bool converting_ = false;
};

}  // namespace front::x11
