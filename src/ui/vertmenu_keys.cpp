// The list's keys: arrows, pages, Home and End, and the search by initial.
#include "ui/vertmenu_list.h"

namespace ui::vlist {
namespace {

int UpperAscii(int c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// The letter must already be in upper case. The unsigned cast keeps codes above 127 from turning
// negative.
bool StartsWith(const Call& c, int e, int letter) {
  const std::string& text = Entry(c, e);
  return !text.empty() && UpperAscii(static_cast<unsigned char>(text[0])) == letter;
}

int FindInitial(const Call& c, int letter) {
  const List& l = TheList();
  // Searching from the entry after the selection lets a repeated letter step through its matches.
  // With 5 entries and selection 3, the order is 4, 5, then 1 to 5. From entry 1 there is no
  // second round, so 0 can also mean that the selection itself is the sole match.
  const int from = c.sel >= l.n ? 1 : c.sel + 1;
  for (int e = from; e <= l.n; ++e) {
    if (StartsWith(c, e, letter)) return e;
  }
  if (c.sel > 1) {
    for (int e = 1; e <= l.n; ++e) {
      if (StartsWith(c, e, letter)) return e;
    }
  }
  return 0;
}

void SearchInitial(const Call& c) {
  List& l = TheList();
  const int letter = UpperAscii(static_cast<unsigned char>(c.key[0]));
  // key is a reference, so the caller sees the letter in upper case too.
  c.key[0] = static_cast<char>(letter);
  const int found = FindInitial(c, letter);
  if (found == 0) return;
  c.sel = found;
  const int before = l.scroll_top;
  // With 10 rows and scroll_top 0, a match at entry 14 sets scroll_top to 4.
  if (found > l.scroll_top + l.visible) l.scroll_top = found - l.visible;
  if (found <= l.scroll_top) l.scroll_top = found - 1;
  if (l.scroll_top != before) RedrawEntries(c);
  Highlight(c);
}

// One step up or down past separators. A step that finds no selectable entry before the end
// of the list leaves selection and scrolling as they were, so sel stays within 1..n.
void Step(const Call& c, int direction) {
  List& l = TheList();
  // The move is tried on copies and stored only if it ends on a selectable entry. With top 5,
  // bottom 14 and no scrolling yet, going down from entry 10 on row 14 gives entry 11 and
  // scroll_top 1.
  int sel = c.sel;
  int scroll_top = l.scroll_top;
  do {
    const int row = sel + l.top - scroll_top - 1;
    sel += direction;
    if (direction < 0 && row - 1 < l.top) --scroll_top;
    if (direction > 0 && row + 1 > l.bottom) ++scroll_top;
  } while (sel > 1 && sel < l.n && IsSeparator(c, sel));
  // The loop also stops at entry 1 or n, which may itself be a separator.
  if (IsSeparator(c, sel)) return;
  c.sel = sel;
  l.scroll_top = scroll_top;
}

// A list that does not scroll wraps round at its ends.
void Wrap(const Call& c, int to) {
  c.sel = to;
  // If the end is a separator, step inwards from it.
  if (IsSeparator(c, c.sel)) Step(c, to == 1 ? 1 : -1);
}

void Up(const Call& c) {
  const List& l = TheList();
  if (c.sel > 1) {
    Step(c, -1);
    RedrawEntries(c);
  } else if (!l.scrolls) {
    Wrap(c, l.n);
  }
}

void Down(const Call& c) {
  const List& l = TheList();
  if (c.sel < l.n) {
    Step(c, 1);
    RedrawEntries(c);
  } else if (!l.scrolls) {
    Wrap(c, 1);
  }
}

void PageUp(const Call& c) {
  List& l = TheList();
  if (l.scroll_top <= 0) return;
  const int row = CurrentRow(c);
  l.scroll_top = l.scroll_top - l.visible < 0 ? 0 : l.scroll_top - l.visible;
  // This is CurrentRow solved for sel: the highlight keeps its screen row while the entries move
  // under it.
  c.sel = row - l.top + l.scroll_top + 1;
  RedrawEntries(c);
}

void PageDown(const Call& c) {
  List& l = TheList();
  const int row = CurrentRow(c);
  // The last page is always full: with 25 entries and 10 rows, scroll_top goes from 0 to 10 and
  // then to 15, not 20.
  l.scroll_top = 2 * l.visible + l.scroll_top < l.n ? l.scroll_top + l.visible : l.n - l.visible;
  c.sel = row - l.top + l.scroll_top + 1;
  RedrawEntries(c);
}

}  // namespace

void HandleMoveKey(const Call& c) {
  List& l = TheList();
  if (c.key.size() == 1) {
    const auto code = static_cast<unsigned char>(c.key[0]);
    // SearchInitial highlights for itself, and only when it finds a match.
    if (code >= '!' && code <= 'z') SearchInitial(c);
    return;
  }
  // Extended keys arrive as a zero byte followed by the scan code.
  if (c.key.size() != 2 || c.key[0] != '\0') return;
  switch (c.key[1]) {
    case hw::scan::kUp:
      Up(c);
      break;
    case hw::scan::kDown:
      Down(c);
      break;
    case hw::scan::kPageUp:
      PageUp(c);
      break;
    case hw::scan::kPageDown:
      PageDown(c);
      break;
    case hw::scan::kHome:
      c.sel = 1;
      l.scroll_top = 0;
      RedrawEntries(c);
      break;
    case hw::scan::kEnd:
      c.sel = l.n;
      l.scroll_top = l.n - l.visible;
      RedrawEntries(c);
      break;
    default:
      break;
  }
  // The moves repaint entries in normal colours or change just sel, so the highlight and the thumb
  // are brought up to date here.
  Highlight(c);
}

}  // namespace ui::vlist
