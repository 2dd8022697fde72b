// The window on SDL2: everything the window needs of SDL, behind the window system interface.
#pragma once
#include <memory>
#include <string>

#include "front/window_display.h"

namespace front {

// Starts SDL's video; nothing, with the reason in `error`, when it cannot or when it found no
// display to show a window on.
std::unique_ptr<WindowDisplay> OpenSdlDisplay(std::string& error);

}  // namespace front
