// Files dropped on the window are imported into the program's folder; the title tells under
// which name for a few seconds, then the window's own title shows again.
#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "front/window_display.h"

namespace front {

inline constexpr const char* kWindowTitle = "GRAFMESS";

// The title a drop shows, and when it goes back. There is no timer: whoever waits for the
// window's events keeps its waits within the deadline and checks it after each.
class DropTitle {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kShown = std::chrono::seconds(4);

  // Shows `title` for kShown from `now`; a later drop's title has its full time.
  void Show(WindowDisplay& display, const std::string& title, Clock::time_point now);
  // Shows `title` until another one is shown (no deadline).
  void Keep(WindowDisplay& display, const std::string& title);
  // Shows the window's own title again once the drop's time has passed.
  void Check(WindowDisplay& display, Clock::time_point now);
  // The longest wait for an event that does not miss the deadline: `timeout_ms` (negative: no
  // limit) or less.
  int WaitMs(int timeout_ms, Clock::time_point now) const;
  bool pending() const { return reset_at_.has_value(); }

 private:
  std::optional<Clock::time_point> reset_at_;
};

}  // namespace front
