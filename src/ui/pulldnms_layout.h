// Where the menu bar puts its titles and drop-down boxes, and how it reads its tables.
#pragma once
#include <string>

#include "ui/pulldnms.h"

namespace ui::menu {

inline constexpr int kLastMenu = kMenuColumns - 1;
inline constexpr int kMaxItem = kMenuRows - 1;
inline constexpr int kFirstTitleColumn = 4;

// The open drop-down: n items, the longest W characters, box from column L, R = L + W + 1.
// width 0 means that no drop-down is shown.
struct DropDown {
  int items = 0;
  int width = 0;
  int left = 0;
  int right = 0;
};

// Cells outside the tables read as empty text and zero flags.
const std::string& CellText(const MenuTextTable& text, int row, int menu);
int CellFlags(const MenuFlagsTable& flags, int row, int menu);

bool IsSeparator(const MenuTextTable& text, int item, int menu);
bool IsDisabled(const MenuFlagsTable& flags, int item, int menu);
// Position of the hot letter within the cell's text (the flags' high byte).
int HotPosition(const MenuFlagsTable& flags, int row, int menu);
// The hot letter in upper case, or -1 when the hot position lies outside the text.
int HotLetter(const MenuTextTable& text, const MenuFlagsTable& flags, int item, int menu);
// Letters a to z in upper case; every other code as it is.
int UpperAscii(int code);

// Column of the title itself on row 1.
int TitleStart(const MenuTextTable& text, const MenuFlagsTable& flags, int menu);
// The highlighted title " title " starts one column before the title.
inline int HighlightStart(const MenuTextTable& text, const MenuFlagsTable& flags, int menu) {
  return TitleStart(text, flags, menu) - 1;
}
// The menu whose highlighted title covers `column` (lowest first), or -1.
int TitleAt(const MenuTextTable& text, const MenuFlagsTable& flags, int column);

// The drop-down of `menu`, moved left where it would leave the screen.
DropDown LayoutDropDown(const MenuTextTable& text, const MenuFlagsTable& flags, int menu);

// The character code of an Alt key combination's scan code (Alt with a digit reduced by 119),
// or 0 for a scan code that names no letter or digit.
int AltKeyCode(int scan);

}  // namespace ui::menu
