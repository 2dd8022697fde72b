// The pointer's look over the window: the desktop's, an arrow of our own, or none.
#pragma once
#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "front/window_display.h"

namespace front::x11 {

class Cursors {
 public:
  Cursors(Display* display, Window window) : display_(display), window_(window) {}
  ~Cursors();
  Cursors(const Cursors&) = delete;
  Cursors& operator=(const Cursors&) = delete;

  // An arrow of w x h pixels 0xAARRGGBB; false when the server cannot show colour cursors.
  bool SetArrow(const std::vector<uint32_t>& argb, int w, int h);
  void Show(CursorShown shown);

 private:
  Cursor Blank();

  Display* display_;
  Window window_;
  Cursor arrow_ = None;
  Cursor blank_ = None;
  CursorShown shown_ = CursorShown::kDesktop;
};

}  // namespace front::x11
