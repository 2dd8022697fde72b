/*
 * Keeps the state of a view in which four corner handles are moved over an image by keys or
 * pointer. Arrow keys and drags both end in Place, which clamps, rounds and records whether a
 * handle really changed; ChosenCorners answers from that record. Pointer calls need the ViewFit
 * the view was drawn with, since handles are stored in image pixels. Once Enter or Esc has set an
 * outcome, keys, presses and drags are ignored until Reopen.
 */
#include "front/corner_view.h"

#include <algorithm>
#include <cmath>

namespace front {
namespace {

// Positions are kept to two decimals, as the import's line prints them and a recording's
// import line gives them back, so that what Enter imports and what a replay imports agree.
double TwoDecimals(double value) {
  return std::round(value * 100) / 100;
}

}  // namespace

ViewFit ViewFit::Into(double width, double height, double area_x, double area_y, double area_w,
                      double area_h) {
  ViewFit fit;
  // An empty image or area keeps scale 1 and offset 0, so ToImage has no zero scale to divide by.
  if (width <= 0 || height <= 0 || area_w <= 0 || area_h <= 0) return fit;
  // The smaller ratio makes both sides fit: 800x600 in a 400x400 area gives 0.5, hence 400x300
  // with 50 pixels free above and below.
  fit.scale = std::min(area_w / width, area_h / height);
  fit.x = area_x + (area_w - width * fit.scale) / 2;
  fit.y = area_y + (area_h - height * fit.scale) / 2;
  return fit;
}

CornerView::CornerView(double width, double height, const std::optional<CornerHandles>& found)
    : width_(width),
      height_(height),
      handles_(found.value_or(
          CornerHandles{ImagePoint{0, 0}, {width, 0}, {width, height}, {0, height}})) {}

void CornerView::Press(Key key, bool shift) {
  if (outcome_ != Outcome::kOpen) return;
  const double step = shift ? 10 : 1;
  switch (key) {
    case Key::kTab:
      // Adding 3 modulo 4 is one step back without a negative index: from handle 0 to 3.
      active_ = (active_ + (shift ? 3 : 1)) % 4;
      break;
    case Key::kLeft:
      MoveActive(-step, 0);
      break;
    case Key::kRight:
      MoveActive(step, 0);
      break;
    case Key::kUp:
      MoveActive(0, -step);
      break;
    case Key::kDown:
      MoveActive(0, step);
      break;
    case Key::kEnter:
      outcome_ = Outcome::kAccepted;
      // Reopen resets only the outcome, so a drag kept here would go on moving its handle
      // afterwards.
      dragged_.reset();
      break;
    case Key::kEscape:
      outcome_ = Outcome::kLeft;
      dragged_.reset();
      break;
  }
}

void CornerView::MoveActive(double dx, double dy) {
  const ImagePoint& at = handles_[static_cast<size_t>(active_)];
  Place(active_, {at.x + dx, at.y + dy});
}

// Within the image: a corner outside it is one the import refuses.
void CornerView::Place(int handle, ImagePoint at) {
  const ImagePoint kept{TwoDecimals(std::clamp(at.x, 0.0, width_)),
                        TwoDecimals(std::clamp(at.y, 0.0, height_))};
  ImagePoint& current = handles_[static_cast<size_t>(handle)];
  // An arrow pressed against the image's edge changes nothing, so the view still counts as
  // untouched.
  if (kept == current) return;
  current = kept;
  moved_ = true;
}

bool CornerView::PointerDown(double view_x, double view_y, const ViewFit& fit) {
  if (outcome_ != Outcome::kOpen) return false;
  int nearest = -1;
  double best = kGrabRadius;
  for (int i = 0; i < 4; ++i) {
    const ImagePoint& h = handles_[static_cast<size_t>(i)];
    // Measured in host pixels, so the reach of a handle on screen is the same at every scale.
    const double distance = std::hypot(fit.ViewX(h.x) - view_x, fit.ViewY(h.y) - view_y);
    if (distance <= best) {
      best = distance;
      nearest = i;
    }
  }
  if (nearest < 0) return false;
  active_ = nearest;
  const ImagePoint pointer = fit.ToImage(view_x, view_y);
  const ImagePoint& h = handles_[static_cast<size_t>(nearest)];
  // The offset stays fixed for the whole drag, so a handle taken off its centre does not jump to
  // the pointer.
  dragged_ = Drag{nearest, {pointer.x - h.x, pointer.y - h.y}};
  return true;
}

void CornerView::PointerMove(double view_x, double view_y, const ViewFit& fit) {
  if (!dragged_ || outcome_ != Outcome::kOpen) return;
  const ImagePoint pointer = fit.ToImage(view_x, view_y);
  Place(dragged_->handle, {pointer.x - dragged_->grab.x, pointer.y - dragged_->grab.y});
}

std::optional<std::array<double, 8>> CornerView::ChosenCorners() const {
  if (!moved_) return std::nullopt;
  std::array<double, 8> corners{};
  for (size_t i = 0; i < 4; ++i) {
    corners[i * 2] = handles_[i].x;
    corners[i * 2 + 1] = handles_[i].y;
  }
  return corners;
}

}  // namespace front
