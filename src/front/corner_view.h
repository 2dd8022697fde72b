// The corner view's state, the same for every host that draws it (the window, the browser tab):
// an image to be imported, its four plot-area corners as handles the person places, and what
// Enter or Esc decided. The host draws it and hands it the keys and the pointer; nothing of it
// reaches the program.
#pragma once
#include <array>
#include <optional>

namespace front {

// A position in the image's pixels: origin at its top-left pixel's top-left edge, x to the
// right, y down, as --corners takes them.
struct ImagePoint {
  double x = 0, y = 0;
  bool operator==(const ImagePoint&) const = default;
};

// TL, TR, BR, BL: clockwise, as --corners orders them.
using CornerHandles = std::array<ImagePoint, 4>;

// Where the image is shown: view = offset + image * scale (host pixels).
struct ViewFit {
  double scale = 1;
  double x = 0, y = 0;

  // The image of `width` x `height` pixels as large as fits in the area, centred in it.
  static ViewFit Into(double width, double height, double area_x, double area_y, double area_w,
                      double area_h);
  double ViewX(double image_x) const { return x + image_x * scale; }
  double ViewY(double image_y) const { return y + image_y * scale; }
  ImagePoint ToImage(double view_x, double view_y) const {
    return {(view_x - x) / scale, (view_y - y) / scale};
  }
};

class CornerView {
 public:
  enum class Key { kTab, kLeft, kRight, kUp, kDown, kEnter, kEscape };
  enum class Outcome { kOpen, kAccepted, kLeft };

  // An image of `width` x `height` pixels; the handles start at `found` (the frame the import
  // reports) or else at the image's own corners.
  CornerView(double width, double height, const std::optional<CornerHandles>& found);

  // Open again after an Enter whose corners the import refused, the handles as they were.
  void Reopen() { outcome_ = Outcome::kOpen; }

  // A key of the view; `shift` with Tab goes back, with an arrow moves ten pixels. Keys after
  // Enter or Esc change nothing.
  void Press(Key key, bool shift);

  // The pointer, in host pixels of a view drawn with `fit`: a press within kGrabRadius of a
  // handle takes it (the nearest) and makes it active; a drag moves it by as much as the
  // pointer moved; a release lets it go. True when the press took a handle.
  static constexpr double kGrabRadius = 12;
  bool PointerDown(double view_x, double view_y, const ViewFit& fit);
  void PointerMove(double view_x, double view_y, const ViewFit& fit);
  void PointerUp() { dragged_.reset(); }
  bool dragging() const { return dragged_.has_value(); }

  int active() const { return active_; }
  const CornerHandles& handles() const { return handles_; }
  double width() const { return width_; }
  double height() const { return height_; }
  Outcome outcome() const { return outcome_; }
  // Whether any handle has been moved since the view opened.
  bool moved() const { return moved_; }

  // The corners Enter imports with: none while untouched (the import finds the frame itself,
  // as it does without --corners), else the handles, X1,Y1 .. X4,Y4 (two decimals at most, as
  // the import's line prints them and an import line gives them back).
  std::optional<std::array<double, 8>> ChosenCorners() const;

 private:
  void MoveActive(double dx, double dy);
  void Place(int handle, ImagePoint at);

  double width_, height_;
  CornerHandles handles_;
  int active_ = 0;
  bool moved_ = false;
  Outcome outcome_ = Outcome::kOpen;
  struct Drag {
    int handle;
    ImagePoint grab;  // the pointer's offset from the handle, in image pixels
  };
  std::optional<Drag> dragged_;
};

}  // namespace front
