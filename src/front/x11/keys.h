// Keys as the window tells them apart, and the text they type, composed across dead keys.
#pragma once
#include <X11/Xlib.h>

#include <array>
#include <deque>
#include <optional>

#include "front/window_display.h"

struct xkb_context;
struct xkb_compose_table;
struct xkb_compose_state;

namespace front::x11 {

class KeyReader {
 public:
  explicit KeyReader(Display* display) : display_(display) {}
  ~KeyReader();
  KeyReader(const KeyReader&) = delete;
  KeyReader& operator=(const KeyReader&) = delete;

  // A key down (or sending again while held), then what it typed.
  void Pressed(XKeyEvent& event, std::deque<WindowEvent>& out);
  void Released(XKeyEvent& event, std::deque<WindowEvent>& out);
  // A press dropped unread: the key still counts as held.
  void Dropped(XKeyEvent& event);
  // Keys went to someone else: a dead key typed before them composes nothing with what follows.
  void EndSequence();
  // The keyboard went to another window, which gets the releases of the keys held here.
  void ReleaseAll(std::deque<WindowEvent>& out);

 private:
  WindowKey KeyOf(XKeyEvent& event, KeySym typed, char& character) const;
  std::string Composed(KeySym typed, std::string text);
  bool StartCompose();

  Display* display_;
  struct Held {
    WindowKey key;
    char character;
  };
  std::array<std::optional<Held>, 256> held_{};
  xkb_context* context_ = nullptr;
  xkb_compose_table* table_ = nullptr;
  xkb_compose_state* compose_ = nullptr;
  bool compose_failed_ = false;
};

}  // namespace front::x11
