// The message box over the picture; an empty text removes the box shown last.
#pragma once
#include <string_view>

namespace ui {
void MSGBOX(std::string_view text, int width);
}  // namespace ui
