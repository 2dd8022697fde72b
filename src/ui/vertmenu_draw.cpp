// The selection list's frame, entries, highlight and scroll bar.
#include <string>

#include "gfx/gfx.h"
#include "gfx/mouse.h"
#include "gfx/ui_config.h"
#include "ui/gpaintbx.h"
#include "ui/vertmenu_list.h"

namespace ui::vlist {
namespace {

using gfx::UiConfig;

constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;
constexpr char kThumb = 8;
constexpr const char* kTrack = "\xB2";  // "▓"

int FrameColour() {
  return UiConfig(gfx::kPanelColours);
}
// The frame colours with foreground and background exchanged.
int ScrollColour() {
  // A colour word of 0x0107 becomes 0x0701.
  const int frame = FrameColour();
  return (gfx::LowByte(frame) << 8) | gfx::HighByte(frame);
}
int EntryColour() {
  return UiConfig(gfx::kTextColours);
}

// The right edge is a plain frame line unless the list scrolls; then it holds an arrow at each end
// and track between them. The top row is tested first, so a list with a single visible row shows
// just the up arrow.
void DrawRightColumn(int row) {
  const List& l = TheList();
  if (!l.scrolls) {
    gfx::GText(row, l.right, "\xBA", FrameColour());  // "║"
  } else if (row == l.top) {
    gfx::GText(row, l.right, std::string(1, kUpArrow), ScrollColour());
  } else if (row == l.bottom) {
    gfx::GText(row, l.right, std::string(1, kDownArrow), ScrollColour());
  } else {
    gfx::GText(row, l.right, kTrack, ScrollColour());
  }
}

// FIX((V - 3) * sel / (n - 1)) + top + 1, kept on the track between the arrows.
int ThumbRow(const Call& c) {
  // ShowThumb lets through only scrolling lists with three or more rows, and these have more
  // entries than rows, so n - 1 is not zero. With 20 entries, 10 rows and top 5, entry 1 gives row
  // 6, entry 10 gives 9 and entry 20 gives 13, the last track row.
  const List& l = TheList();
  int row = (l.visible - 3) * c.sel / (l.n - 1) + l.top + 1;
  if (row > l.bottom - 1) row = l.bottom - 1;
  if (row < l.top + 1) row = l.top + 1;
  return row;
}

void ShowThumb(const Call& c) {
  List& l = TheList();
  // A list of fewer than three rows has no track for a thumb.
  if (!l.scrolls || l.visible < 3) return;
  const int row = ThumbRow(c);
  if (row == l.previous_thumb) return;
  gfx::MouseHide();
  // The old thumb position gets its track character back; 0 means no thumb has been drawn since
  // the list opened.
  if (l.previous_thumb != 0) gfx::GText(l.previous_thumb, l.right, kTrack, ScrollColour());
  gfx::GText(row, l.right, std::string(1, kThumb), FrameColour());
  gfx::MouseShow();
  l.previous_thumb = row;
}

}  // namespace

// Leaves the pointer hidden on return, so that the shadow can be cast before the caller shows it
// again.
void DrawFrameAndEntries(const Call& c) {
  List& l = TheList();
  const auto inner = static_cast<size_t>(c.width + 2);
  std::string top_line = "\xC9" + std::string(inner, '\xCD') + "\xBB";     // ╔═╗
  std::string bottom_line = "\xC8" + std::string(inner, '\xCD') + "\xBC";  // ╚═╝
  gfx::MouseHide();
  gfx::GText(l.top - 1, l.left, top_line, FrameColour());
  for (int row = l.top; row <= l.bottom; ++row) {
    // With scroll_top 4, the third visible row shows entry 7.
    const int e = l.scroll_top + row - l.top + 1;
    // Separators are widened to the list's width the first time they are seen.
    if (e >= 1 && e < static_cast<int>(c.entries.size()) && c.entries[size_t(e)] == "-") {
      c.entries[size_t(e)] = std::string(static_cast<size_t>(c.width), kSeparatorChar);
    }
    gfx::GText(row, l.left, "\xBA ", FrameColour());  // "║ "
    std::string text = Entry(c, e);
    // The padding reaches the column just before the right edge and so blanks the saved picture
    // inside the frame.
    if (text.size() < static_cast<size_t>(c.width + 1)) text.resize(size_t(c.width + 1), ' ');
    gfx::GText(row, l.left + 2, text, EntryColour());
    DrawRightColumn(row);
  }
  gfx::GText(l.bottom + 1, l.left, bottom_line, FrameColour());
}

void CastShadow() {
  const List& l = TheList();
  const int h = l.cell_height;
  // Both strips must stay inside the rectangle that was saved on opening, one column right of the
  // frame and down to the end of the row below it, or the shadow would outlive the list.
  GPAINTBX(l.right + 1, h * (l.top - 1) - 7, l.right + 1, h * (l.bottom + 2) - 7, kPresetColour,
           hw::kBlack);
  GPAINTBX(l.left + 1, h * (l.bottom + 1), l.right + 1, h * (l.bottom + 2) - 7, kPresetColour,
           hw::kBlack);
}

void Highlight(const Call& c) {
  List& l = TheList();
  const int row = CurrentRow(c);
  gfx::MouseHide();
  if (l.previous_row != 0 && l.previous_row != row) {
    // The entry on the old row is worked out from the current scrolling, so it is right even after
    // the list has moved: selection 4 on row 8 with previous row 7 gives entry 3. Its surrounding
    // blanks also clear the highlight's margin at left + 1, which RedrawEntries does not touch.
    const int shown = c.sel - row + l.previous_row;
    gfx::GText(l.previous_row, l.left + 1, " " + Entry(c, shown) + " ", EntryColour());
  }
  gfx::GText(row, l.left + 1, " " + Entry(c, c.sel) + " ", UiConfig(gfx::kHighlightColours));
  gfx::MouseShow();
  l.previous_row = row;
  ShowThumb(c);
}

void RedrawEntries(const Call& c) {
  List& l = TheList();
  // The window is first moved just far enough to contain the selection: with 10 rows and
  // scroll_top 0, entry 15 sets it to 5 and entries 6 to 15 show.
  if (c.sel <= l.scroll_top) l.scroll_top = c.sel - 1;
  if (c.sel > l.visible + l.scroll_top) l.scroll_top = c.sel - l.visible;
  gfx::MouseHide();
  // Every entry is painted in normal colours, the selected one too, so Highlight has to follow.
  for (int i = 1; i <= l.visible; ++i) {
    gfx::GText(l.top + i - 1, l.left + 2, Entry(c, l.scroll_top + i), EntryColour());
  }
  gfx::MouseShow();
}

void RestoreBackground() {
  List& l = TheList();
  gfx::MouseHide();
  // The rectangle must stay the same as the one saved when the list opened; here -1 copies it
  // back, where saving passes 0. Clearing shown makes the next poll open the list afresh.
  gfx::GRegionCopy(l.left, l.cell_height * (l.top - 2), l.right - l.left + 2,
                   l.cell_height * (l.bottom - l.top + 4), l.save_segment, -1);
  gfx::MouseShow();
  l.shown = false;
}

}  // namespace ui::vlist
