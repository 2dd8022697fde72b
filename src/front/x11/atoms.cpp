/*
 * Fetches the X server's numbers for the names in one request and stores them in the struct's
 * fields. Two parallel arrays tie each field to its name by position, and the fields are written
 * only once the whole request has succeeded.
 */
#include "front/x11/atoms.h"

#include <iterator>

namespace front::x11 {

bool Atoms::Intern(Display* display) {
  // The order must match `names` entry for entry. The static_assert below compares the lengths
  // alone, so two swapped entries would compile and give fields the wrong atoms.
  Atom* const targets[] = {
      &wm_protocols,
      &wm_delete_window,
      &utf8_string,
      &net_wm_name,
      &net_wm_pid,
      &net_wm_state,
      &net_wm_state_fullscreen,
      &net_workarea,
      &net_current_desktop,
      &xdnd_aware,
      &xdnd_enter,
      &xdnd_position,
      &xdnd_status,
      &xdnd_leave,
      &xdnd_drop,
      &xdnd_finished,
      &xdnd_selection,
      &xdnd_type_list,
      &xdnd_action_copy,
      &uri_list,
      &drop_property,
      &clipboard,
      &targets_atom,
  };
  // XInternAtoms takes char** but does not write to the strings, hence the casts.
  char* names[] = {
      const_cast<char*>("WM_PROTOCOLS"),
      const_cast<char*>("WM_DELETE_WINDOW"),
      const_cast<char*>("UTF8_STRING"),
      const_cast<char*>("_NET_WM_NAME"),
      const_cast<char*>("_NET_WM_PID"),
      const_cast<char*>("_NET_WM_STATE"),
      const_cast<char*>("_NET_WM_STATE_FULLSCREEN"),
      const_cast<char*>("_NET_WORKAREA"),
      const_cast<char*>("_NET_CURRENT_DESKTOP"),
      const_cast<char*>("XdndAware"),
      const_cast<char*>("XdndEnter"),
      const_cast<char*>("XdndPosition"),
      const_cast<char*>("XdndStatus"),
      const_cast<char*>("XdndLeave"),
      const_cast<char*>("XdndDrop"),
      const_cast<char*>("XdndFinished"),
      const_cast<char*>("XdndSelection"),
      const_cast<char*>("XdndTypeList"),
      const_cast<char*>("XdndActionCopy"),
      const_cast<char*>("text/uri-list"),
      const_cast<char*>("GRAFMESS_DROP"),
      const_cast<char*>("CLIPBOARD"),
      const_cast<char*>("TARGETS"),
  };
  static_assert(std::size(targets) == std::size(names));
  Atom atoms[std::size(names)] = {};
  // False lets the server create names it does not know yet, so a zero return means failure and
  // not a missing name. The fields then keep their earlier values.
  if (XInternAtoms(display, names, static_cast<int>(std::size(names)), False, atoms) == 0) {
    return false;
  }
  for (size_t i = 0; i < std::size(targets); ++i) *targets[i] = atoms[i];
  return true;
}

}  // namespace front::x11
