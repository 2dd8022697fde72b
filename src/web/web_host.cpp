#include "web/web_host.h"

#include <emscripten.h>

#include <algorithm>

#include "front/keys.h"
#include "front/pointer.h"
#include "front/script.h"
#include "front/table_copy.h"
#include "front/window_panel_watch.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"
#include "status/status.h"
#include "web/table_export.h"

namespace web {
namespace {

constexpr int kCanvasW = 640, kCanvasH = 480;
constexpr double kAheadMs = front::ProgramClock::kAheadMs;
// A program that only waits sleeps in steps this long (input wakes it early).
constexpr double kIdleAheadMs = 100;
// A program that computes without pausing still lets the page draw and take input this often.
constexpr double kBusyYieldMs = 12;
constexpr double kServiceMs = 250;
constexpr double kPresentMs = 1000.0 / 60;
// An idle program draws little if anything (a blinking cursor): ten looks a second do.
constexpr double kIdlePresentMs = 100;

}  // namespace

void WebHost::Start() {
  last_yield_ms_ = emscripten_get_now();
  input_.Start(last_yield_ms_);
  presented_ = hw::Frame{};
  trace_picture_ = front::TracePicture{};
  trace_.reset();
  trace_armed_ = false;
  own_release_ = false;
  stop_held_ = false;
  companion_ = false;
  ShowTraceWhenChanged();
}

void WebHost::Poll(hw::Pc& pc) {
  const double now = emscripten_get_now();
  const double ahead_ms = input_.clock().Poll(now);
  const bool idle = input_.clock().idle() && !input_.holding();
  trace_picture_.Watch(pc);
  // A trace's clicks come as fast as the program takes them: its time is not held meanwhile,
  // though the page still draws and takes input between its polls.
  if (!trace_ && ahead_ms > (idle ? kIdleAheadMs : kAheadMs)) {
    Present(pc, !idle);
    Sleep(ahead_ms);
  } else if (now - last_yield_ms_ >= kBusyYieldMs) {
    Present(pc, false);
    Sleep(0);
  }
  TakeInput(pc);
  if (emscripten_get_now() - last_service_ms_ >= kServiceMs) {
    folder_.Service();
    ShowTableWhenChanged(pc);
    last_service_ms_ = emscripten_get_now();
  }
  ServiceImport(pc);
  ShowTraceWhenChanged();
  Present(pc, false);
}

void WebHost::ServiceImport(hw::Pc& pc) {
  import_.Service();
  if (const auto imported = import_.TakeImported()) {
    // A picture imported while another is being chosen is only written.
    if (!choice_ && front::PictureChoice::CanStart(status::Current())) choice_.emplace(*imported);
  }
  if (!choice_) return;
  if (const auto key = choice_->Next(status::Current(), pc.keyboard().empty())) {
    front::DeliverKey(pc, *key);
  }
  if (choice_->done()) choice_.reset();
}

void WebHost::Sleep(double ms) {
  const bool woken = SleepInPage(ms);
  last_yield_ms_ = emscripten_get_now();
  if (woken) input_.clock().CatchUp(last_yield_ms_);
}

namespace {

front::InputEvent InputOf(const PageEvent& event) {
  using front::InputEvent;
  switch (event.kind) {
    case PageEvent::Kind::kKey:
      if (const auto key = front::KeyFromName(event.key)) return InputEvent::Key(*key);
      break;
    case PageEvent::Kind::kAlt:
      return InputEvent::Alt(event.down);
    case PageEvent::Kind::kMove:
      return InputEvent::Move(event.x, event.y);
    case PageEvent::Kind::kButton:
      return InputEvent::Button(event.button, event.down, event.x, event.y);
    case PageEvent::Kind::kTrace:
      break;  // the host's own
  }
  return InputEvent{};  // a key the program's keyboard lacks
}

}  // namespace

void WebHost::TakeInput(hw::Pc& pc) {
  bool input = input_.DeliverHeld(pc) > 0;
  if (trace_) PollTrace(pc);
  PageEvent event;
  while (TakePageEvent(event)) {
    if (TraceInput(pc, event)) continue;
    input = input_.Take(pc, InputOf(event)) || input;
  }
  input_.clock().Polled(input);
}

namespace {

// A trace's clicks go through the input core as the person's do, at the mode's pixels.
class CoreClicks : public front::TraceClicks::Output {
 public:
  explicit CoreClicks(front::InputCore& core) : core_(core) {}
  void Move(hw::Pc& pc, int x, int y) override {
    x_ = x;
    y_ = y;
    core_.Take(pc, front::InputEvent::AtModePixel(front::InputEvent::Move(x, y)));
  }
  void Button(hw::Pc& pc, bool down) override {
    core_.Take(pc, front::InputEvent::AtModePixel(front::InputEvent::Button(0, down, x_, y_)));
  }

 private:
  front::InputCore& core_;
  int x_ = 0, y_ = 0;
};

}  // namespace

bool WebHost::TraceInput(hw::Pc& pc, const PageEvent& event) {
  switch (event.kind) {
    case PageEvent::Kind::kTrace:
      if (!trace_) trace_armed_ = !trace_armed_;
      return true;
    case PageEvent::Kind::kKey:
      if (trace_ && event.key == "Esc") {
        trace_->Stop();
        stop_held_ = true;
        return true;
      }
      // Held on, the Esc would repeat into the program once the trace is over and end its
      // measuring.
      if (stop_held_ && event.repeat && event.key == "Esc") return true;
      stop_held_ = false;
      return false;
    case PageEvent::Kind::kButton:
      if (event.button != 0) return false;
      if (!event.down) {
        const bool own = own_release_;
        own_release_ = false;
        return own;
      }
      if (!trace_armed_ || trace_) return false;
      trace_armed_ = false;
      own_release_ = true;
      // The canvas is the mode's 640x480 picture (Area()).
      trace_.emplace(
          front::TracePoints(pc, trace_picture_, event.x, event.y, trace::kDefaultStepPx),
          front::kDefaultPaceMs);
      return true;
    case PageEvent::Kind::kMove:
      // The hand on the mouse moves it while the trace clicks: a pick would take the pointer,
      // not the curve, for the point.
      return trace_.has_value();
    case PageEvent::Kind::kAlt:
      return false;
  }
  return false;
}

void WebHost::PollTrace(hw::Pc& pc) {
  CoreClicks clicks(input_);
  trace_->Poll(pc, status::Current(), clicks);
  if (!trace_->done()) return;
  trace_.reset();
  // Program time ran ahead of real time for the trace; from here it is held to it again.
  input_.clock().CatchUp(emscripten_get_now());
  // The points it gave are in the table: the page has them at once.
  ShowTableWhenChanged(pc);
}

void WebHost::ShowTraceWhenChanged() {
  const int state = trace_ ? 2 : trace_armed_ ? 1 : 0;
  if (state == shown_trace_) return;
  shown_trace_ = state;
  ShowTrace(trace_armed_, trace_.has_value());
}

void WebHost::ShowTableWhenChanged(hw::Pc& pc) {
  if (companion_) return;
  std::vector<std::string> lines;
  std::optional<std::string> table;
  if (front::ReadTable(pc, lines)) table = front::TableAsTabs(lines);
  if (table == shown_table_) return;
  shown_table_ = table;
  if (table) {
    ShowTable(true, *table, TableAsCsv(lines));
  } else {
    ShowTable(false, "", "");
  }
}

void WebHost::ProgramStarting(hw::Pc& pc) {
  companion_ = true;
  Present(pc, true);
}

// The canvas shows every mode in the 640x480 shape.
front::PictureArea WebHost::Area() {
  return {0, 0, kCanvasW, kCanvasH};
}

void WebHost::ProgramEnded(hw::Pc& pc) {
  companion_ = false;
  // Keys typed while the companion program ran were meant for it, not for the menu.
  PageEvent event;
  while (TakePageEvent(event)) input_.Hold(InputOf(event));
  input_.DropHeldKeys();
  Present(pc, true);
}

void WebHost::WaitForRestart(hw::Pc& pc) {
  Present(pc, true);
  ShowProgramEnded(true);
  input_.DropHeld();
  choice_.reset();
  trace_.reset();
  trace_armed_ = false;
  ShowTraceWhenChanged();
  for (bool restart = false; !restart;) {
    SleepInPage(import_.open() ? kBusyYieldMs : kServiceMs);
    folder_.Service();
    import_.Service();
    import_.TakeImported();  // only written: no program runs to show it
    if (view_shown_ && !import_.open()) Present(pc, true);
    PageEvent event;
    while (TakePageEvent(event)) {
      restart = restart || event.kind == PageEvent::Kind::kKey ||
                (event.kind == PageEvent::Kind::kButton && event.down);
    }
  }
  ShowProgramEnded(false);
}

void WebHost::Present(hw::Pc& pc, bool force) {
  // The corner view has the canvas while it is open.
  if (import_.open()) {
    view_shown_ = true;
    return;
  }
  const double now = emscripten_get_now();
  const double interval_ms = input_.clock().idle() ? kIdlePresentMs : kPresentMs;
  if (!force && !view_shown_ && now - last_present_ms_ < interval_ms) return;
  last_present_ms_ = now;
  if (view_shown_) {
    view_shown_ = false;
    presented_ = hw::Frame{};
    presented_pointer_ = !pc.mouse().pointer_visible();
  }
  const bool pointer = pc.mouse().pointer_visible();
  const bool pointer_same =
      pointer == presented_pointer_ &&
      (!pointer || (pc.mouse().x() == presented_x_ && pc.mouse().y() == presented_y_));
  // The PC counts every change to what it shows: while the count stands still there is nothing
  // to render, which keeps an idle tab from redrawing the screen ten times a second.
  if (pointer_same && !input_.ScreenChanged(pc)) return;
  pc.Render(frame_);
  input_.Rendered(pc, frame_);
  if (pointer_same && frame_.width == presented_.width && frame_.height == presented_.height &&
      frame_.rgb == presented_.rgb) {
    return;
  }
  presented_ = frame_;
  presented_pointer_ = pointer;
  presented_x_ = pc.mouse().x();
  presented_y_ = pc.mouse().y();
  if (pointer) front::DrawPointer(frame_, presented_x_, presented_y_);
  rgba_.resize(frame_.rgb.size() * 4);
  for (size_t i = 0; i < frame_.rgb.size(); ++i) {
    const uint32_t rgb = frame_.rgb[i];
    rgba_[4 * i] = static_cast<uint8_t>(rgb >> 16);
    rgba_[4 * i + 1] = static_cast<uint8_t>(rgb >> 8);
    rgba_[4 * i + 2] = static_cast<uint8_t>(rgb);
    rgba_[4 * i + 3] = 0xFF;
  }
  ShowScreen(rgba_.data(), frame_.width, frame_.height);
}

}  // namespace web
