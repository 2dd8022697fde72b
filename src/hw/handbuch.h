// HANDBUCH.EXE, the manual: the text laid out in pages of the 80x25 screen and paged with the
// keyboard.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

struct ManualLine {
  std::string text;  // UTF-8, without the heading marks
  bool heading = false;
};

// Rows 1 to 23 hold the text; row 0 is the title bar, row 24 the key line.
inline constexpr int kManualPageLines = 23;

std::string_view ManualText();
// The text as screen lines: every chapter starts a page, and the last page is filled with
// empty lines, so the line count is a whole number of pages.
std::vector<ManualLine> ManualLines();
// The first line shown after `key` (a BIOS key string) when `top` was; nothing when the key
// leaves the manual (Esc, F10). PgUp/PgDn turn a page, the arrows move a line, Home and End go
// to the first and the last page.
std::optional<int> ManualScroll(int top, std::string_view key, int line_count);

}  // namespace hw
