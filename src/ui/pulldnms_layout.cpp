/*
 * Reads the menu tables and works out where titles and drop-downs lie and which key belongs to an
 * item. Painting and mouse hit tests share these results, so a changed column rule must suit both.
 * Lookups outside the tables yield an empty text or zero flags, which lets callers probe
 * neighbouring items without checks.
 */
#include "ui/pulldnms_layout.h"

#include <string_view>

namespace ui::menu {
namespace {

// Character position p (1-based) is the key whose scan code is p.
constexpr std::string_view kAltKeyMap = "1234567890     QWERTYUIOP    ASDFGHJKL     ZXCVBNM";
// Alt with 1 gives scan code 120, and 120 - 119 = 1 is the map position of '1'; letters use their
// scan code directly, such as 16 for Q.
constexpr int kAltDigitOffset = 119;
constexpr int kFirstAltDigitScan = 120;

bool InTable(int row, int menu) {
  return row >= 0 && row < kMenuRows && menu >= 0 && menu < kMenuColumns;
}

int Length(const std::string& s) {
  return static_cast<int>(s.size());
}

}  // namespace

const std::string& CellText(const MenuTextTable& text, int row, int menu) {
  static const std::string kEmpty;
  return InTable(row, menu) ? text[size_t(row)][size_t(menu)] : kEmpty;
}

int CellFlags(const MenuFlagsTable& flags, int row, int menu) {
  return InTable(row, menu) ? flags[size_t(row)][size_t(menu)] : 0;
}

bool IsSeparator(const MenuTextTable& text, int item, int menu) {
  return item >= 1 && CellText(text, item, menu) == "-";
}

bool IsDisabled(const MenuFlagsTable& flags, int item, int menu) {
  // For an item, 0x0201 means disabled with the hot letter at index 2, the third character.
  return (CellFlags(flags, item, menu) & 0xFF) != 0;
}

int HotPosition(const MenuFlagsTable& flags, int row, int menu) {
  return (CellFlags(flags, row, menu) >> 8) & 0xFF;
}

int UpperAscii(int code) {
  return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

int HotLetter(const MenuTextTable& text, const MenuFlagsTable& flags, int item, int menu) {
  const std::string& s = CellText(text, item, menu);
  const int hot = HotPosition(flags, item, menu);
  // -1 matches no key, so such an item has no hot letter.
  if (hot >= Length(s)) return -1;
  return UpperAscii(static_cast<unsigned char>(s[size_t(hot)]));
}

int TitleStart(const MenuTextTable& text, const MenuFlagsTable& flags, int menu) {
  int start = kFirstTitleColumn;
  for (int k = 0; k < menu && k < kLastMenu; ++k) {
    // In row 0 the low byte is extra space before that title: a 4-letter title followed by one
    // with a gap of 1 puts the next start 7 columns on.
    start += Length(CellText(text, 0, k)) + 2 + (CellFlags(flags, 0, k + 1) & 0xFF);
  }
  return start;
}

int TitleAt(const MenuTextTable& text, const MenuFlagsTable& flags, int column) {
  for (int k = 0; k <= kLastMenu; ++k) {
    const int first = HighlightStart(text, flags, k);
    // The blanks on both sides of the title count as hits too.
    if (column >= first && column <= first + Length(CellText(text, 0, k)) + 1) return k;
  }
  return -1;
}

DropDown LayoutDropDown(const MenuTextTable& text, const MenuFlagsTable& flags, int menu) {
  DropDown d;
  // The first empty text ends the list; a first item that is empty leaves width 0, meaning no
  // drop-down.
  for (int i = 1; i <= kMaxItem && !CellText(text, i, menu).empty(); ++i) {
    d.items = i;
    const int length = Length(CellText(text, i, menu));
    if (length > d.width) d.width = length;
  }
  d.left = HighlightStart(text, flags, menu);
  // The frame reaches column L + W + 3 and the shadow column L + W + 4: both stay on the
  // 80 columns (the frame's left edge needs column L - 1, so L is at least 2).
  if (d.left + d.width + 4 > 80) d.left = 76 - d.width;
  // Must follow the shift to the left, which goes below 2 once W exceeds 74.
  if (d.left < 2) d.left = 2;
  // This is the last text column: L = 3 and W = 10 put the text in columns 5 to 14.
  d.right = d.left + d.width + 1;
  return d;
}

int AltKeyCode(int scan) {
  const int position = scan >= kFirstAltDigitScan ? scan - kAltDigitOffset : scan;
  if (position < 1 || position > static_cast<int>(kAltKeyMap.size())) return 0;
  return static_cast<unsigned char>(kAltKeyMap[size_t(position - 1)]);
}

}  // namespace ui::menu
