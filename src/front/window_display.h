// What a window system gives the window: one window, its events, a cursor and pictures shown
// scaled into it. Everything the window does with them (program time, keys, the pointer, the
// panel, recording) is the host's, the same on every window system. Each window system lives in
// a module of its own, so that a run maps only the libraries of the one it uses.
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "hw/pc.h"

namespace front {

struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};

struct WindowRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The keys the window tells apart by what they are; everything typed also arrives as text.
// Keypad keys with NumLock off arrive as the cursor keys they then are (kUp, kHome, kIns, ...),
// the keypad's Enter as kEnter.
enum class WindowKey {
  kOther,
  kEnter,
  kEsc,
  kBackspace,
  kTab,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kF1,  // kF1 + n - 1 is Fn, up to kF12
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kLeftAlt,  // the right Alt is AltGr on German keyboards, never this
  kLetterOrDigit,
};

struct WindowEvent {
  enum class Type {
    kClose,    // the window's close button, or the window system ends the session
    kLost,     // text: why the window system can no longer be reached
    kKeyDown,  // key, character, repeat
    kKeyUp,    // key (only kLeftAlt matters)
    kText,     // text: what a key typed, UTF-8, printable characters only (no Enter, Tab, ...)
    kMotion,   // x, y
    kButton,   // button, down, x, y
    kExposed,  // the window's content was lost and must be shown again
    kResized,  // the window has a new size
    kDrop,     // text: the path of a file dropped on the window
  };
  Type type = Type::kClose;
  WindowKey key = WindowKey::kOther;
  // kLetterOrDigit: the key's letter in lower case or its digit, whatever Shift or AltGr do.
  char character = 0;
  bool repeat = false;  // a key held down, sending again
  bool shift = false;   // kKeyDown: Shift was held (the corner view's Shift+Tab, Shift+arrows)
  std::string text;
  int x = 0, y = 0;  // window units, the window's top left 0,0
  int button = 0;    // 0 left, 1 right, 2 any other
  bool down = false;
};

// One picture shown in the window, scaled to `rect` (window units) with no smoothing.
struct WindowLayer {
  const hw::Frame* frame = nullptr;
  bool changed = true;  // differs from what this layer showed last time
  WindowRect rect;
  // Where it changed: only the frame's rows from `changed_top` up to `changed_bottom` differ
  // from what this layer showed last time (a pointer moving over the panel changes a part).
  int changed_top = 0, changed_bottom = std::numeric_limits<int>::max();
};

enum class CursorShown {
  kDesktop,  // the desktop's own pointer
  kArrow,    // the arrow given to SetArrow
  kHidden,
};

class WindowDisplay {
 public:
  virtual ~WindowDisplay() = default;
  // The desktop's usable size in window units, less room for the window's title bar.
  virtual WindowSize Usable() = 0;
  // Makes the window, w x h window units (the whole screen when `fullscreen`), and shows it.
  // Called once; false, with the reason in `error`, when it cannot.
  virtual bool Create(const std::string& title, int w, int h, bool fullscreen,
                      std::string& error) = 0;
  virtual WindowSize Size() = 0;
  virtual void Resize(int w, int h) = 0;
  virtual void SetTitle(const std::string& utf8) = 0;
  // The next event: waiting at most timeout_ms (0: only what is there, negative: until one
  // comes); nothing when none came.
  virtual std::optional<WindowEvent> NextEvent(int timeout_ms) = 0;
  // Drops the key and text events that are waiting.
  virtual void DiscardKeys() = 0;
  // The arrow cursor: w x h pixels 0xAARRGGBB, row by row, its hot spot at 0,0. False when the
  // window system cannot show such a cursor (the host then draws the pointer itself).
  virtual bool SetArrow(const std::vector<uint32_t>& argb, int w, int h) = 0;
  virtual void ShowCursor(CursorShown shown) = 0;
  // Shows the layers on black.
  virtual void Present(const std::vector<WindowLayer>& layers) = 0;
  // Offers the text (UTF-8) on the desktop's clipboard; false where it cannot.
  virtual bool SetClipboard(const std::string& utf8) = 0;
};

// A window system module's one entry point, looked up by this name: a connection to the
// window system, or nullptr with the reason in `error`.
using OpenDisplayEntry = WindowDisplay* (*)(std::string& error);
inline constexpr const char* kOpenDisplayEntry = "grafmess_open_display";

}  // namespace front
