/*
 * Makes the window's cursors on the server and selects which one is in force. SetArrow and Show
 * may come in either order: the wish is kept in shown_, and a new arrow is applied at once if it
 * is the one wanted. The cursors are freed through the display, so this object must be destroyed
 * before the connection closes.
 */
#include "front/x11/cursor.h"

#include <X11/extensions/Xrender.h>

#include "front/x11/wrapped_image.h"

namespace front::x11 {
namespace {

// Colour cursors came with version 0.5 of the render extension.
bool HasColourCursors(Display* display) {
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (XRenderQueryExtension(display, &event_base, &error_base) == False) return false;
  if (XRenderQueryVersion(display, &major, &minor) == 0) return false;
  return major > 0 || minor >= 5;
}

// The render extension takes colours multiplied by their alpha.
uint32_t Premultiplied(uint32_t argb) {
  const uint32_t alpha = argb >> 24;
  // Adding 127 rounds to the nearest value: channel 100 at alpha 128 gives (12800 + 127) / 255 =
  // 50.
  const auto channel = [alpha](uint32_t value) { return (value * alpha + 127) / 255; };
  return alpha << 24 | channel(argb >> 16 & 0xff) << 16 | channel(argb >> 8 & 0xff) << 8 |
         channel(argb & 0xff);
}

}  // namespace

Cursors::~Cursors() {
  if (arrow_ != None) XFreeCursor(display_, arrow_);
  if (blank_ != None) XFreeCursor(display_, blank_);
}

bool Cursors::SetArrow(const std::vector<uint32_t>& argb, int w, int h) {
  if (w <= 0 || h <= 0 || argb.size() < static_cast<size_t>(w) * h) return false;
  if (!HasColourCursors(display_)) return false;
  XRenderPictFormat* format = XRenderFindStandardFormat(display_, PictStandardARGB32);
  if (format == nullptr) return false;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = Premultiplied(argb[i]);
  const auto width = static_cast<unsigned>(w), height = static_cast<unsigned>(h);
  const Pixmap pixmap = XCreatePixmap(display_, window_, width, height, 32);
  XImage* image = WrapPixels(display_, DefaultVisual(display_, DefaultScreen(display_)), 32,
                             pixels.data(), w, h);
  if (image == nullptr) {
    XFreePixmap(display_, pixmap);
    return false;
  }
  const GC gc = XCreateGC(display_, pixmap, 0, nullptr);
  XPutImage(display_, pixmap, gc, image, 0, 0, 0, 0, width, height);
  XFreeGC(display_, gc);
  FreeWrapped(image);
  const Picture picture = XRenderCreatePicture(display_, pixmap, format, 0, nullptr);
  // The hot spot is the arrow's top left pixel. The cursor lives on without its picture and
  // pixmap, which are freed next.
  const Cursor arrow = XRenderCreateCursor(display_, picture, 0, 0);
  XRenderFreePicture(display_, picture);
  XFreePixmap(display_, pixmap);
  if (arrow_ != None) XFreeCursor(display_, arrow_);
  arrow_ = arrow;
  // The window still has the previous arrow defined, so the new one must be set again.
  if (shown_ == CursorShown::kArrow) Show(shown_);
  return true;
}

Cursor Cursors::Blank() {
  if (blank_ != None) return blank_;
  const char nothing = 0;
  // One clear bit serves as both shape and mask, so no pixel is painted. The cursor is made on
  // first use and then kept.
  const Pixmap empty = XCreateBitmapFromData(display_, window_, &nothing, 1, 1);
  XColor black{};
  blank_ = XCreatePixmapCursor(display_, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display_, empty);
  return blank_;
}

void Cursors::Show(CursorShown shown) {
  shown_ = shown;
  if (shown == CursorShown::kHidden) {
    XDefineCursor(display_, window_, Blank());
  } else if (shown == CursorShown::kArrow && arrow_ != None) {
    XDefineCursor(display_, window_, arrow_);
  } else {
    // Also reached when the arrow is wanted but not made yet; the desktop's cursor stands in until
    // SetArrow succeeds.
    XUndefineCursor(display_, window_);
  }
  XFlush(display_);
}

}  // namespace front::x11
