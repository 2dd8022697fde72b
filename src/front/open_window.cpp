#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "front/window.h"

namespace front {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The module sits beside the program in a build, in lib/grafmess beside bin/ when installed.
std::filesystem::path ModulePath() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return kWindowModule;
  const auto beside = program.parent_path() / kWindowModule;
  if (std::filesystem::exists(beside, error)) return beside;
  return program.parent_path().parent_path() / "lib" / "grafmess" / kWindowModule;
}

}  // namespace

std::unique_ptr<Window> OpenWindow(const WindowSettings& settings, std::string& error) {
  // Without a display SDL might still find a driver that shows nothing; a window nobody can
  // see would leave the program running unseen.
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  const std::filesystem::path path = ModulePath();
  // Never unloaded: the window's code runs until the program ends.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : "cannot load " + path.string();
    return nullptr;
  }
  const auto entry = reinterpret_cast<OpenWindowEntry>(dlsym(module, kOpenWindowEntry));
  if (entry == nullptr) {
    error = path.string() + " has no window";
    return nullptr;
  }
  return std::unique_ptr<Window>(entry(settings, error));
}

}  // namespace front
