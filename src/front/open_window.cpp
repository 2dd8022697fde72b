#include <cstdlib>

#include "front/module_loader.h"
#include "front/window.h"

namespace front {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::unique_ptr<Window> OpenWindow(const WindowSettings& settings, std::string& error) {
  // Without a display SDL might still find a driver that shows nothing; a window nobody can
  // see would leave the program running unseen.
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  const auto entry =
      reinterpret_cast<OpenWindowEntry>(LoadModuleEntry(kWindowModule, kOpenWindowEntry, error));
  if (entry == nullptr) return nullptr;
  return std::unique_ptr<Window>(entry(settings, error));
}

}  // namespace front
