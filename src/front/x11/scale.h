// A picture scaled with no smoothing into a rectangle of a pixel buffer.
#pragma once
#include <cstdint>
#include <limits>
#include <utility>

#include "front/window_display.h"

namespace front::x11 {

struct PixelBuffer {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;  // pixels from one row to the next
};

// Each target pixel takes the nearest source pixel; the parts of `rect` outside the buffer are
// left out. `alpha` is or-ed into every pixel (the opaque bits of a 32-bit visual).
// Only the buffer's rows from `top` up to `bottom` are drawn.
void ScaleInto(const hw::Frame& frame, const WindowRect& rect, const PixelBuffer& target,
               uint32_t alpha, int top = 0, int bottom = std::numeric_limits<int>::max());

// The window rows that show the frame's rows from `top` up to `bottom`, the frame scaled to
// `rect`: [first, last) of them.
std::pair<int, int> RowsShowing(const hw::Frame& frame, const WindowRect& rect, int top,
                                int bottom);

// Sets a rectangle of the buffer to black (with `alpha`), clipped to the buffer.
void FillBlack(const WindowRect& rect, const PixelBuffer& target, uint32_t alpha);

// The part of `rect` inside a w x h buffer; empty (w or h 0) when none.
WindowRect Clip(const WindowRect& rect, int w, int h);

}  // namespace front::x11
