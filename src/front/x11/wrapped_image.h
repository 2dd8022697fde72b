// An XImage over pixels the caller owns: 32-bit words of this machine, row after row.
#pragma once
#include <X11/Xlib.h>

#include <cstdint>

namespace front::x11 {

// Nullptr when Xlib cannot describe such an image.
XImage* WrapPixels(Display* display, Visual* visual, int depth, uint32_t* pixels, int w, int h);
// Frees the image but not its pixels.
void FreeWrapped(XImage* image);

}  // namespace front::x11
