// Word wrap of the message box: lines of at most `width` characters, broken at blanks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ui {

inline constexpr int kMaxMessageLines = 23;

// Leading blanks of every line are dropped, and so is the blank at each break. A word longer
// than the width is cut after `width` characters. At most kMaxMessageLines lines.
std::vector<std::string> WrapMessage(std::string_view text, int width);

}  // namespace ui
