/*
 * Describes the caller's pixels to Xlib as an XImage and frees that description alone.
 */
#include "front/x11/wrapped_image.h"

#include <X11/Xutil.h>

#include <bit>

namespace front::x11 {

XImage* WrapPixels(Display* display, Visual* visual, int depth, uint32_t* pixels, int w, int h) {
  XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                               reinterpret_cast<char*>(pixels), static_cast<unsigned>(w),
                               static_cast<unsigned>(h), 32, w * 4);
  if (image == nullptr) return nullptr;
  // Xlib swaps the words for a server of the other byte order.
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  // The byte order was changed after creation, so Xlib has to set the image up again. Rows are w *
  // 4 bytes, which fits only 32 bits per pixel.
  if (XInitImage(image) == 0 || image->bits_per_pixel != 32) {
    FreeWrapped(image);
    return nullptr;
  }
  return image;
}

void FreeWrapped(XImage* image) {
  if (image == nullptr) return;
  // XDestroyImage would free the pixels too if data still pointed to them.
  image->data = nullptr;
  XDestroyImage(image);
}

}  // namespace front::x11
