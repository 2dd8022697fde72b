// VERTMENU: the selection list, called over and over in polling mode (one look at keyboard and
// mouse per call) or once in modal mode; the state argument says which.
#include "ui/vertmenu.h"

#include "gfx/gfx.h"
#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "ui/module_state.h"
#include "ui/vertmenu_list.h"

namespace ui {
namespace vlist {

namespace {

List g_list;

}  // namespace

List& TheList() {
  return g_list;
}

const std::string& Entry(const Call& c, int e) {
  static const std::string kNone;
  if (e < 1 || e >= static_cast<int>(c.entries.size())) return kNone;
  return c.entries[size_t(e)];
}

bool IsSeparator(const Call& c, int e) {
  const std::string& text = Entry(c, e);
  return !text.empty() && text[0] == kSeparatorChar;
}

int CurrentRow(const Call& c) {
  const List& l = TheList();
  return c.sel + l.top - l.scroll_top - 1;
}

}  // namespace vlist

void ResetListState() {
  vlist::TheList() = {};
}

namespace {

using namespace vlist;
using gfx::UiConfig;

constexpr int kSaveSegmentVga = 0xAB00;
constexpr int kSaveSegmentOther = 0xA900;
constexpr int kVgaDisplayCode = 8;
constexpr int kLowestBottomRow = 29;

int LastEntry(const std::vector<std::string>& entries) {
  for (int e = static_cast<int>(entries.size()) - 1; e >= 1; --e) {
    if (!entries[size_t(e)].empty()) return e;
  }
  return 0;
}

void Layout(const Call& c, int& max_row) {
  List& l = TheList();
  if (max_row <= 0 || max_row >= 30) max_row = kLowestBottomRow;
  l.n = LastEntry(c.entries);
  l.top = gfx::CursorRow() + 1;
  l.left = gfx::CursorColumn();
  l.bottom = l.top + l.n - 1;
  l.scrolls = max_row <= l.bottom;
  if (l.scrolls) l.bottom = max_row - 1;
  // A bottom row above the first entry row would leave no row to show.
  if (l.bottom < l.top) l.bottom = l.top;
  l.visible = l.bottom - l.top + 1;
  l.right = l.left + c.width + 3;
  l.scroll_top = 0;
  l.previous_row = 0;
  l.cell_height = UiConfig(gfx::kCellHeight);
}

void SaveBackground() {
  List& l = TheList();
  const int h = l.cell_height;
  l.save_segment =
      UiConfig(gfx::kDisplayCode) == kVgaDisplayCode ? kSaveSegmentVga : kSaveSegmentOther;
  gfx::MouseHide();
  gfx::GRegionCopy(l.left, h * (l.top - 2), l.right - l.left + 2, h * (l.bottom - l.top + 4),
                   l.save_segment, 0);
  const long image_bytes = static_cast<long>(h) * (l.bottom - l.top + 4) * (l.right - l.left + 3);
  UiConfig(gfx::kSaveParagraph) = static_cast<int16_t>(l.save_segment + (image_bytes + 16) / 16);
  gfx::MouseShow();
}

void Open(const Call& c, int& max_row) {
  Layout(c, max_row);
  List& l = TheList();
  l.track = l.drag = l.press_pending = l.in_list = l.push_back = false;
  l.click_remembered = false;
  // A held arrow of an earlier list must not delay the first step of this one.
  l.repeat_ticks = -2;
  l.last_row = l.last_column = -1;
  SaveBackground();
  if (c.sel <= 0 || c.sel > l.n) c.sel = 1;
  if (c.sel > l.visible + l.scroll_top) l.scroll_top = c.sel - l.visible;
  DrawFrameAndEntries(c);
  CastShadow();
  gfx::MouseShow();
  l.previous_thumb = 0;
  l.shown = true;
  Highlight(c);
}

// Reads the keyboard and the mouse once and acts on them; true when Enter or Esc closed the
// list.
bool Pass(const Call& c) {
  c.key = gfx::InKey();
  FollowMouse(c);
  if (c.key.empty()) return false;
  if (c.key == CharacterKey(hw::ascii::kEnter) || c.key == CharacterKey(hw::ascii::kEscape)) {
    RestoreBackground();
    return true;
  }
  HandleMoveKey(c);
  return false;
}

}  // namespace

void VERTMENU(std::vector<std::string>& entries, int& sel, int width, int& max_row,
              std::string& key, int& state) {
  const Call c{entries, sel, width, key};
  List& l = TheList();
  if (state == kMenuClose) {
    if (l.shown) RestoreBackground();
    return;
  }
  if (LastEntry(entries) == 0) {
    // Nothing to choose from: the list answers as if cancelled.
    key = CharacterKey(hw::ascii::kEscape);
    if (state != kMenuModal) state = kMenuChosen;
    return;
  }
  // A poll of a list that is not on the screen opens it first.
  if (state == kMenuModal || state == kMenuOpen || state == kMenuChosen || !l.shown) {
    Open(c, max_row);
  } else if (state == kMenuRedraw) {
    RedrawEntries(c);
    Highlight(c);
  }
  if (state != kMenuModal) state = kMenuPoll;

  bool closed = false;
  do {
    closed = Pass(c);
  } while (state == kMenuModal && !closed);
  l.mouse_state.clear();
  if (closed && state != kMenuModal) state = kMenuChosen;
}

}  // namespace ui
