// The window as the rest of the front end sees it. Each window system and the libraries it
// needs live in a module of their own that is loaded only when a window opens, so that a
// headless run never maps them.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hw/pc.h"

namespace front {

struct WindowSettings {
  int scale = 0;  // 0: the largest whole number that fits the desktop
  bool fullscreen = false;
  std::string record;  // script file to write, "" for none
  double start_seconds = 0;
  std::optional<bool> panel;  // the panel beside the picture; nothing: on where it fits
  std::string open;           // an image taken as if dropped on the window, "" for none
};

class Window : public hw::Host {
 public:
  // Keeps showing the screen (an error report) until a key, a click or the window's close.
  virtual void WaitForDismiss(hw::Pc& pc) = 0;
  // Writes the recorded script (when --record asked for one); false when that failed.
  virtual bool FinishRecording() = 0;
};

// Loads a window system's module and opens the window on it; nothing, with the reason in
// `error`, when there is no display or no window system can open a window.
std::unique_ptr<Window> OpenWindow(const WindowSettings& settings, std::string& error);

// The window systems' modules to try, in order: plain X11 where an X display is set and SDL is
// not asked for, SDL always.
std::vector<std::string> WindowSystemModules();
inline constexpr const char* kX11Module = "grafmess-x11.so";
inline constexpr const char* kSdlModule = "grafmess-window.so";

// Opens the window on the first of `modules` that can: a module that is missing or cannot
// open a window gives way to the next. `error` says why the first module that is there could
// not be loaded or open a window, or, with none there, that they are missing.
std::unique_ptr<Window> OpenWindowOn(const std::vector<std::string>& modules,
                                     const WindowSettings& settings, std::string& error);

}  // namespace front
