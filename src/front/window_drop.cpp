#include "front/window_drop.h"

#include <algorithm>

namespace front {

void DropTitle::Show(WindowDisplay& display, const std::string& title, Clock::time_point now) {
  display.SetTitle(title);
  reset_at_ = now + kShown;
}

void DropTitle::Keep(WindowDisplay& display, const std::string& title) {
  display.SetTitle(title);
  reset_at_.reset();
}

void DropTitle::Check(WindowDisplay& display, Clock::time_point now) {
  if (!reset_at_ || now < *reset_at_) return;
  reset_at_.reset();
  display.SetTitle(kWindowTitle);
}

int DropTitle::WaitMs(int timeout_ms, Clock::time_point now) const {
  if (!reset_at_) return timeout_ms;
  // Rounded up, so that the wait ends at or after the deadline, never just before it.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*reset_at_ - now).count();
  const int until = static_cast<int>(std::max<int64_t>(0, left));
  return timeout_ms < 0 ? until : std::min(timeout_ms, until);
}

}  // namespace front
