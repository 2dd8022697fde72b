// The window as the rest of the front end sees it. The window and the libraries it needs live
// in a module of their own that is loaded only when a window opens, so that a headless run
// never maps them.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "hw/pc.h"

namespace front {

struct WindowSettings {
  int scale = 0;  // 0: the largest whole number that fits the desktop
  bool fullscreen = false;
  std::string record;  // script file to write, "" for none
  double start_seconds = 0;
  std::optional<bool> panel;  // the panel beside the picture; nothing: on where it fits
};

class Window : public hw::Host {
 public:
  // Keeps showing the screen (an error report) until a key, a click or the window's close.
  virtual void WaitForDismiss(hw::Pc& pc) = 0;
  // Writes the recorded script (when --record asked for one); false when that failed.
  virtual bool FinishRecording() = 0;
};

// Loads the window module and opens the window; nothing, with the reason in `error`, when
// there is no display or the module or SDL cannot be loaded or cannot open a window.
std::unique_ptr<Window> OpenWindow(const WindowSettings& settings, std::string& error);

// The module's entry point, looked up by this name: a new window, or nullptr with `error`.
using OpenWindowEntry = Window* (*)(const WindowSettings& settings, std::string& error);
inline constexpr const char* kOpenWindowEntry = "grafmess_open_window";
inline constexpr const char* kWindowModule = "grafmess-window.so";

}  // namespace front
