// A picture scaled with no smoothing into a rectangle of a pixel buffer.
#pragma once
#include <cstdint>

#include "front/window_display.h"

namespace front::x11 {

struct PixelBuffer {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;  // pixels from one row to the next
};

// Each target pixel takes the nearest source pixel; the parts of `rect` outside the buffer are
// left out. `alpha` is or-ed into every pixel (the opaque bits of a 32-bit visual).
void ScaleInto(const hw::Frame& frame, const WindowRect& rect, const PixelBuffer& target,
               uint32_t alpha);

// Sets a rectangle of the buffer to black (with `alpha`), clipped to the buffer.
void FillBlack(const WindowRect& rect, const PixelBuffer& target, uint32_t alpha);

// The part of `rect` inside a w x h buffer; empty (w or h 0) when none.
WindowRect Clip(const WindowRect& rect, int w, int h);

}  // namespace front::x11
