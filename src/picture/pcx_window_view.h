// The window view of pictures wider than the screen, moved with the arrow keys.
#pragma once
#include <string>

namespace picture {

// Draws the window at byte column 1, line 0 from the file OpenPcx left open, then follows the
// arrow keys until Escape. `last_screen_line` is 479 on the 480-line screen, else 349.
void ShowPcxWindowView(const std::string& name, std::string& header, int last_screen_line);

}  // namespace picture
