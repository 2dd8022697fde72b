// The list's mouse: clicks and double clicks on entries, the scroll bar's arrows and thumb, and
// presses elsewhere, which are handed back to the driver once.
#include "gfx/gfx.h"
#include "gfx/mouse.h"
#include "ui/vertmenu_list.h"

namespace ui::vlist {
namespace {

constexpr int32_t kDoubleClickTicks = 9;
// After the first step of a held arrow the next one waits longer, so that a click moves once.
constexpr int32_t kFirstRepeatDelayTicks = 4;

struct Mouse {
  int status = 0;  // buttons down
  int count = 0;   // left presses since the last look
  int row = 0;
  int column = 0;
  bool new_press() const { return count != 0; }
  bool left_down() const { return (status & kLeftButton) != 0; }
};

Mouse Look(const List& l) {
  Mouse m;
  int x = 0;
  int y = 0;
  gfx::MouseGetPress(kLeftButton, m.status, m.count, x, y);
  if (m.count == 0) gfx::MouseGetState(x, y, m.status);
  m.row = y / l.cell_height + 1;
  m.column = x / 8 + 1;
  return m;
}

bool PressInList(const List& l, const Mouse& m) {
  const bool right_ok = l.scrolls ? m.column <= l.right : m.column < l.right;
  return m.row >= l.top - 1 && m.row <= l.bottom + 1 && l.left < m.column && right_ok;
}

// One click of the right button answers once: it is over when the button is up again.
void WaitRightButtonUp() {
  int x = 0;
  int y = 0;
  int buttons = kRightButton;
  while ((buttons & kRightButton) != 0) gfx::MouseGetState(x, y, buttons);
}

// The step of a held arrow: the first at once, the next about six ticks later, then every two.
bool RepeatDue(List& l, const Mouse& m) {
  const int32_t ticks = gfx::BiosTicks();
  if (ticks <= l.repeat_ticks + 1) return false;
  l.repeat_ticks = m.new_press() ? ticks + kFirstRepeatDelayTicks : ticks;
  return true;
}

// The arrows scroll one entry per step: the selection is put on the edge row first, so the
// step beyond it scrolls; at the end of the list the step only moves the selection there.
void ArrowStep(const Call& c, List& l, const Mouse& m) {
  if (m.row != l.top && m.row != l.bottom) return;
  if (!RepeatDue(l, m)) return;
  if (m.row == l.top && c.sel > 1) {
    c.sel = l.scroll_top + 1;
    c.key = ExtendedKey(hw::scan::kUp);
  } else if (m.row == l.bottom && c.sel < l.n) {
    c.sel = l.scroll_top + l.visible;
    c.key = ExtendedKey(hw::scan::kDown);
  }
}

void Track(const Call& c, List& l, const Mouse& m) {
  if (!m.left_down()) {
    const int thumb = l.previous_thumb;
    if (thumb < m.row) c.key = ExtendedKey(hw::scan::kPageDown);
    if (thumb > m.row) c.key = ExtendedKey(hw::scan::kPageUp);
    l.track = l.drag = l.press_pending = false;
    return;
  }
  if (!l.drag || m.row == l.last_row) return;
  int r = m.row;
  if (r < l.top + 1) r = l.top + 1;
  if (r > l.bottom - 1) r = l.bottom - 1;
  c.sel = (l.n - 1) * (r - l.top - 1) / (l.visible - 3) + 1;
  l.scroll_top = c.sel - 1 > l.n - l.visible ? l.n - l.visible : c.sel - 1;
  RedrawEntries(c);
  Highlight(c);
}

void Release(const Call& c, List& l, const Mouse& m) {
  l.press_pending = false;
  if (m.row < l.top || m.row > l.bottom || m.column <= l.left || m.column >= l.right) return;
  const int entry = m.row - l.top + l.scroll_top + 1;
  const int32_t ticks = gfx::BiosTicks();
  // The second click must be on the entry of the first: a quick click on another entry
  // selects that one and does not choose the first.
  if (l.click_remembered && ticks - l.click_ticks >= 0 &&
      ticks - l.click_ticks < kDoubleClickTicks && l.click_entry == entry &&
      !IsSeparator(c, entry)) {
    c.sel = entry;
    c.key = CharacterKey(hw::ascii::kEnter);
    l.click_remembered = false;
    return;
  }
  l.click_remembered = true;
  l.click_ticks = ticks;
  l.click_entry = c.sel;
}

void InList(const Call& c, List& l, const Mouse& m) {
  if (m.new_press()) {
    l.press_pending = true;
    if (l.scrolls && m.column == l.right && m.row > l.top && m.row < l.bottom) {
      l.track = true;
      // Dragging needs at least one row of track beyond the thumb's.
      l.drag = m.row == l.previous_thumb && l.visible > 3;
    }
  }
  if (l.track) {
    Track(c, l, m);
  } else if (m.left_down() && l.scrolls && m.column == l.right) {
    ArrowStep(c, l, m);
  } else if (m.status == kLeftButton && l.scrolls && (m.row < l.top || m.row > l.bottom)) {
    if (RepeatDue(l, m)) c.key = ExtendedKey(m.row < l.top ? hw::scan::kUp : hw::scan::kDown);
  } else if (m.left_down()) {
    const bool moved = m.row != l.last_row || m.column != l.last_column;
    if ((moved || m.new_press()) && m.row >= l.top && m.row <= l.bottom) {
      const int e = m.row - l.top + l.scroll_top + 1;
      if (!IsSeparator(c, e)) {
        c.sel = e;
        Highlight(c);
      }
    }
  } else if (m.status == 0 && l.press_pending) {
    Release(c, l, m);
  }
}

}  // namespace

void FollowMouse(const Call& c) {
  List& l = TheList();
  if (l.mouse_state.empty()) {
    l.mouse_state.assign(static_cast<size_t>(gfx::MouseStateSize()), ' ');
  }
  gfx::MouseSaveState(l.mouse_state);
  const Mouse m = Look(l);
  if (m.new_press()) l.in_list = PressInList(l, m);

  if ((m.status & kRightButton) != 0) {
    c.key = CharacterKey(hw::ascii::kEscape);
    WaitRightButtonUp();
  } else if (m.new_press() && !l.in_list) {
    if (l.push_back) {
      l.push_back = false;
    } else {
      // The press goes back into the driver unread, for whoever looks at the mouse next.
      gfx::MouseHide();
      gfx::MouseRestoreState(l.mouse_state);
      l.push_back = true;
    }
  } else if (l.in_list) {
    InList(c, l, m);
  }
  l.last_row = m.row;
  l.last_column = m.column;
}

}  // namespace ui::vlist
