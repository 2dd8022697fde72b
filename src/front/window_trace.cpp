// The window's part of a trace and of the table's copy: F11 or the panel's button arms a trace,
// the next left click on the picture starts it instead of reaching the program, Esc stops it;
// the panel's other button puts TABELLE.TMP on the clipboard.
#include <algorithm>
#include <iostream>

#include "front/script.h"
#include "front/table_copy.h"
#include "front/window_host.h"

namespace front {
namespace {

constexpr int kModeW = 640, kModeH = 480;

// A trace's clicks go through the input core as a person's do, so a recording holds them.
class CoreClicks : public TraceClicks::Output {
 public:
  explicit CoreClicks(InputCore& core) : core_(core) {}
  void Move(hw::Pc& pc, int x, int y) override {
    x_ = x;
    y_ = y;
    core_.Take(pc, InputEvent::AtModePixel(InputEvent::Move(x, y)));
  }
  void Button(hw::Pc& pc, bool down) override {
    core_.Take(pc, InputEvent::AtModePixel(InputEvent::Button(0, down, x_, y_)));
  }

 private:
  InputCore& core_;
  int x_ = 0, y_ = 0;
};

bool Inside(const WindowRect& r, int x, int y) {
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

}  // namespace

bool WindowHost::TraceKey(hw::Pc&, const WindowEvent& event) {
  if (event.key == WindowKey::kF11) {
    if (!event.repeat && !trace_) trace_armed_ = !trace_armed_;
    return true;
  }
  if (event.key == WindowKey::kEsc && trace_) {
    trace_->Stop();
    // Held on, it would repeat into the program once the trace is over and end its measuring.
    if (std::find(view_keys_.begin(), view_keys_.end(), event.key) == view_keys_.end()) {
      view_keys_.push_back(event.key);
    }
    return true;
  }
  return false;
}

bool WindowHost::TraceButton(hw::Pc& pc, const WindowEvent& event) {
  if (event.button != 0) return false;
  if (!event.down) {
    const bool own = own_release_;
    own_release_ = false;
    return own;
  }
  if (panel_on_ && Inside(PanelRect(), event.x, event.y)) {
    const WindowRect r = PanelRect();
    const PanelButton button =
        PanelButtonAt((event.x - r.x) * kPanelWidth / r.w, (event.y - r.y) * kPanelHeight / r.h);
    if (button == PanelButton::kNone) return false;
    if (button == PanelButton::kTrace && !trace_) trace_armed_ = !trace_armed_;
    if (button == PanelButton::kCopyTable) CopyTable(pc);
    own_release_ = true;
    return true;
  }
  const WindowRect r = PictureRect();
  if (!trace_armed_ || trace_ || !Inside(r, event.x, event.y)) return false;
  trace_armed_ = false;
  own_release_ = true;
  const int x = (event.x - r.x) * kModeW / r.w, y = (event.y - r.y) * kModeH / r.h;
  trace_.emplace(TracePoints(pc, trace_picture_, x, y, trace::kDefaultStepPx), kDefaultPaceMs);
  return true;
}

void WindowHost::PollTrace(hw::Pc& pc) {
  CoreClicks clicks(input_);
  trace_->Poll(pc, status::Current(), clicks);
  if (!trace_->done()) return;
  trace_.reset();
  // Program time ran ahead of real time for the trace; from here it is held to it again.
  input_.clock().CatchUp(static_cast<double>(RealMs()));
}

void WindowHost::CopyTable(hw::Pc& pc) {
  std::vector<std::string> lines;
  if (!ReadTable(pc, lines)) lines.clear();
  if (!display_->SetClipboard(TableAsTabs(lines))) {
    std::cerr << "grafmess: the window system offers no clipboard for the table\n";
  }
}

}  // namespace front
