// Module-internal: the one selection list on the screen, what a call of VERTMENU works on, and
// the drawing, mouse and key steps that share them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/input_codes.h"

namespace ui::vlist {

// The separator line's character, code page 437 "─".
inline constexpr char kSeparatorChar = '\xC4';

// Everything the list keeps between calls (one list at a time).
struct List {
  // Geometry in text rows and columns.
  int top = 0, bottom = 0, left = 0, right = 0;
  int n = 0;        // entries of the list, 1..n
  int visible = 0;  // rows the frame has room for
  bool scrolls = false;
  int scroll_top = 0;
  int previous_row = 0;    // 0 = none
  int previous_thumb = 0;  // 0 = none
  bool shown = false;
  int cell_height = 16;
  int save_segment = 0;

  // Mouse.
  std::string mouse_state;
  int last_row = -1, last_column = -1;
  bool press_pending = false, in_list = false, push_back = false, track = false, drag = false;
  int32_t repeat_ticks = 0;
  bool click_remembered = false;
  int32_t click_ticks = 0;
  int click_entry = 0;
};
List& TheList();

struct Call {
  std::vector<std::string>& entries;
  int& sel;
  int width;
  std::string& key;
};

// Entry e (1..n) of the caller's array; out of range reads as empty.
const std::string& Entry(const Call& c, int e);
bool IsSeparator(const Call& c, int e);
// The screen row of the selection.
int CurrentRow(const Call& c);

// Drawing (vertmenu_draw.cpp).
void DrawFrameAndEntries(const Call& c);
void CastShadow();
void Highlight(const Call& c);
void RedrawEntries(const Call& c);
void RestoreBackground();

// One look at the mouse: may set c.key (vertmenu_mouse.cpp).
void FollowMouse(const Call& c);

// Moves, scrolls and searches for the key in c.key; Enter and Esc are the caller's
// (vertmenu_keys.cpp).
void HandleMoveKey(const Call& c);

}  // namespace ui::vlist
