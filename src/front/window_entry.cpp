#ifdef GRAFMESS_WINDOW
// The window module's one entry point.
#include "front/window_host.h"

extern "C" front::Window* grafmess_open_window(const front::WindowSettings& settings,
                                               std::string& error) {
  return front::WindowHost::Open(settings, error).release();
}
#endif
