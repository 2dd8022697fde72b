// Status bar, the waits for the user, and text fitting.
#pragma once
#include <string>
#include <string_view>

namespace ui {

void StatusLine(std::string_view text);
void WaitForEnter();
void WaitKeyOrClick(std::string& key);
void PauseAndFlushKeys(double start);
std::string FitText(std::string_view text, int width);
// Reads keys without waiting `count` times and drops them.
void DiscardKeys(int count);

}  // namespace ui
