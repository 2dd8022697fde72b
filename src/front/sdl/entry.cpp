// The SDL window system module's one entry point. Nothing thrown here may reach the program,
// which has a C++ runtime of its own.
#include <exception>
#include <string>

#include "front/sdl/sdl_display.h"

extern "C" front::WindowDisplay* grafmess_open_display(std::string& error) {
  try {
    try {
      return front::OpenSdlDisplay(error).release();
    } catch (const std::exception& exception) {
      error = exception.what();
    } catch (...) {
      error = "the window system failed";
    }
  } catch (...) {
    // Even the reason could not be kept.
  }
  return nullptr;
}
