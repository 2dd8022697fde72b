#include <cstdlib>

#include "front/module_loader.h"
#include "front/window.h"
#include "front/window_display.h"
#include "front/window_host.h"

namespace front {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::vector<std::string> WindowSystemModules() {
  if (Set("DISPLAY") && !Set("SDL_VIDEODRIVER")) return {kX11Module, kSdlModule};
  return {kSdlModule};
}

std::unique_ptr<Window> OpenWindowOn(const std::vector<std::string>& modules,
                                     const WindowSettings& settings, std::string& error) {
  std::string failed, missing;
  for (const std::string& module : modules) {
    std::string reason;
    const auto entry = reinterpret_cast<OpenDisplayEntry>(
        LoadModuleEntry(module.c_str(), kOpenDisplayEntry, reason));
    if (entry == nullptr) {
      // A module that is there but cannot be loaded (a library of its own missing) says more
      // than one that was never installed; of each, the first one tried says most.
      std::string& kept = ModuleInstalled(module.c_str()) ? failed : missing;
      if (kept.empty()) kept = reason;
      continue;
    }
    std::unique_ptr<WindowDisplay> display(entry(reason));
    if (display) {
      if (auto host = WindowHost::Open(std::move(display), settings, reason)) return host;
    }
    // The first is the one the display names: why it failed says more than a fallback's reason.
    if (failed.empty()) failed = reason.empty() ? module + " cannot open a window" : reason;
  }
  error = failed.empty() ? missing : failed;
  return nullptr;
}

std::unique_ptr<Window> OpenWindow(const WindowSettings& settings, std::string& error) {
  // Without a display SDL might still find a driver that shows nothing; a window nobody can
  // see would leave the program running unseen.
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  return OpenWindowOn(WindowSystemModules(), settings, error);
}

}  // namespace front
