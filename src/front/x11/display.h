// The window system of plain X11: one connection, one window, its events, through Xlib alone,
// so that a window opens with few libraries and no input method.
#pragma once
#include <X11/Xlib.h>

#include <deque>
#include <memory>

#include "front/window_display.h"
#include "front/x11/atoms.h"
#include "front/x11/clipboard.h"
#include "front/x11/cursor.h"
#include "front/x11/drop.h"
#include "front/x11/errors.h"
#include "front/x11/interrupts.h"
#include "front/x11/keys.h"
#include "front/x11/picture.h"

namespace front::x11 {

class X11Display final : public WindowDisplay {
 public:
  // Nullptr, with the reason in `error`, without a display or a true-colour visual.
  static std::unique_ptr<X11Display> Open(std::string& error);
  ~X11Display() override;

  WindowSize Usable() override;
  bool Create(const std::string& title, int w, int h, bool fullscreen, std::string& error) override;
  WindowSize Size() override { return size_; }
  void Resize(int w, int h) override;
  void SetTitle(const std::string& utf8) override;
  std::optional<WindowEvent> NextEvent(int timeout_ms) override;
  void DiscardKeys() override;
  bool SetArrow(const std::vector<uint32_t>& argb, int w, int h) override;
  void ShowCursor(CursorShown shown) override;
  void Present(const std::vector<WindowLayer>& layers) override;
  bool SetClipboard(const std::string& utf8) override;

  Window window() const { return window_; }
  Display* connection() const { return display_; }

 private:
  explicit X11Display(Display* display) : display_(display), keys_(display) {}
  bool FindVisual(std::string& error);
  void SetProperties(const std::string& title, bool fullscreen);
  void Translate(XEvent& event);
  void Pointer(XEvent& event);
  void Moved(int x, int y);
  void Focus(const XFocusChangeEvent& event);

  Display* display_;
  // Declared before what it outlives: it goes last, after the connection has closed.
  std::optional<QuietErrors> quiet_;
  bool lost_ = false;
  Interrupts interrupts_;
  bool interrupted_ = false;
  bool destroyed_ = false;  // by another program
  Visual* visual_ = nullptr;
  int depth_ = 0;
  Colormap colormap_ = None;
  Atoms atoms_;
  Window window_ = None;
  WindowSize size_;
  KeyReader keys_;
  std::unique_ptr<WindowPicture> picture_;
  std::unique_ptr<Cursors> cursors_;
  std::unique_ptr<DropTarget> drop_;
  std::unique_ptr<Clipboard> clipboard_;
  std::deque<WindowEvent> pending_;
  std::optional<std::pair<int, int>> pointer_at_;
};

}  // namespace front::x11
