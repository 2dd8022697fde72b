// The atoms the window speaks with the window manager and drag sources, interned in one round
// trip when the connection opens.
#pragma once
#include <X11/Xlib.h>

namespace front::x11 {

struct Atoms {
  Atom wm_protocols = None;
  Atom wm_delete_window = None;
  Atom utf8_string = None;
  Atom net_wm_name = None;
  Atom net_wm_pid = None;
  Atom net_wm_state = None;
  Atom net_wm_state_fullscreen = None;
  Atom net_workarea = None;
  Atom net_current_desktop = None;
  Atom xdnd_aware = None;
  Atom xdnd_enter = None;
  Atom xdnd_position = None;
  Atom xdnd_status = None;
  Atom xdnd_leave = None;
  Atom xdnd_drop = None;
  Atom xdnd_finished = None;
  Atom xdnd_selection = None;
  Atom xdnd_type_list = None;
  Atom xdnd_action_copy = None;
  Atom uri_list = None;
  Atom drop_property = None;  // where a dropped selection is put for us
  Atom clipboard = None;
  Atom targets_atom = None;  // TARGETS: what a selection offers

  // False when the server did not answer.
  bool Intern(Display* display);
};

}  // namespace front::x11
