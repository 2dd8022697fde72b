// The window's picture: a backing image of the window's size, the layers scaled into it on
// black, and the changed part sent to the server (through shared memory when the server is on
// this machine).
#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <vector>

#include "front/window_display.h"
#include "front/x11/scale.h"

namespace front::x11 {

class WindowPicture {
 public:
  WindowPicture(Display* display, Window window, Visual* visual, int depth);
  ~WindowPicture();
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;

  // Makes the backing image ahead of the first picture, while the server maps the window.
  void Prepare(WindowSize size);
  void Present(const std::vector<WindowLayer>& layers, WindowSize size);

 private:
  struct Shown {
    const hw::Frame* frame = nullptr;
    int frame_w = 0, frame_h = 0;
    WindowRect rect;
  };

  bool Make(WindowSize size);
  bool MakeShared(WindowSize size);
  void MakePlain(WindowSize size);
  void Free();
  void Put(const WindowRect& area);
  PixelBuffer Buffer() const;

  Display* display_;
  Window window_;
  Visual* visual_;
  int depth_;
  GC gc_ = nullptr;
  uint32_t alpha_;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  bool shared_ = false;
  std::vector<uint32_t> plain_pixels_;
  WindowSize size_;
  std::vector<Shown> shown_;
};

}  // namespace front::x11
