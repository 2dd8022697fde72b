// The window's text on the CLIPBOARD selection: it owns the selection and hands the text to
// any client that asks, as UTF-8 or as plain text, until another client takes it over.
#pragma once
#include <X11/Xlib.h>

#include <string>

#include "front/x11/atoms.h"

namespace front::x11 {

class Clipboard {
 public:
  Clipboard(Display* display, Window window, const Atoms& atoms)
      : display_(display), window_(window), atoms_(atoms) {}

  // False when the server did not give the window the selection.
  bool Offer(const std::string& utf8);
  // A client asks for the text: it gets it, or a refusal.
  void Requested(const XSelectionRequestEvent& request);
  // Another client owns the selection now.
  void Cleared() { text_.clear(); }

 private:
  Display* display_;
  Window window_;
  const Atoms& atoms_;
  std::string text_;
};

}  // namespace front::x11
