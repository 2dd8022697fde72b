#include "web/web_host.h"

#include <emscripten.h>

#include <algorithm>

#include "front/keys.h"
#include "front/pointer.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"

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
  clock_.Start(last_yield_ms_);
  click_ = front::ShortestClick{};
  presented_ = hw::Frame{};
  presented_changes_.reset();
}

void WebHost::Poll(hw::Pc& pc) {
  const double now = emscripten_get_now();
  const double ahead_ms = clock_.Poll(now);
  const bool idle = clock_.idle() && waiting_.empty();
  if (ahead_ms > (idle ? kIdleAheadMs : kAheadMs)) {
    Present(pc, !idle);
    Sleep(ahead_ms);
  } else if (now - last_yield_ms_ >= kBusyYieldMs) {
    Present(pc, false);
    Sleep(0);
  }
  TakeInput(pc);
  if (emscripten_get_now() - last_service_ms_ >= kServiceMs) {
    folder_.Service();
    last_service_ms_ = emscripten_get_now();
  }
  Present(pc, false);
}

void WebHost::Sleep(double ms) {
  const bool woken = SleepInPage(ms);
  last_yield_ms_ = emscripten_get_now();
  if (woken) clock_.CatchUp(last_yield_ms_);
}

bool WebHost::Due(const PageEvent& event) const {
  if (event.kind != PageEvent::Kind::kButton) return true;
  return click_.Due(event.down, clock_.polls());
}

void WebHost::TakeInput(hw::Pc& pc) {
  PageEvent event;
  while (TakePageEvent(event)) waiting_.push_back(event);
  bool input = false;
  while (!waiting_.empty() && Due(waiting_.front())) {
    Deliver(pc, waiting_.front());
    waiting_.pop_front();
    input = true;
  }
  clock_.Polled(input);
}

void WebHost::Deliver(hw::Pc& pc, const PageEvent& event) {
  switch (event.kind) {
    case PageEvent::Kind::kKey:
      if (const auto key = front::KeyFromName(event.key)) {
        if (key->alt) pc.keyboard().SetAlt(true);
        pc.keyboard().Push(key->ascii, key->scan);
      }
      break;
    case PageEvent::Kind::kAlt:
      pc.keyboard().SetAlt(event.down);
      break;
    case PageEvent::Kind::kMove:
      MoveTo(pc, event.x, event.y);
      break;
    case PageEvent::Kind::kButton:
      if (event.button != 0 && event.button != 1) break;
      MoveTo(pc, event.x, event.y);
      click_.Changed(event.down, clock_.polls());
      pc.mouse().HostButton(event.button, event.down);
      break;
  }
}

// The canvas shows every mode in the 640x480 shape; the driver counts the mode's own pixels.
void WebHost::MoveTo(hw::Pc& pc, int canvas_x, int canvas_y) {
  const int x = std::clamp(canvas_x, 0, kCanvasW - 1) * frame_w_ / kCanvasW;
  const int y = std::clamp(canvas_y, 0, kCanvasH - 1) * frame_h_ / kCanvasH;
  if (x == mouse_x_ && y == mouse_y_) return;
  mouse_x_ = x;
  mouse_y_ = y;
  pc.mouse().HostMove(x, y);
}

void WebHost::ProgramEnded(hw::Pc& pc) {
  // Keys typed while the companion program ran were meant for it, not for the menu.
  PageEvent event;
  while (TakePageEvent(event)) waiting_.push_back(event);
  std::erase_if(waiting_, [](const PageEvent& e) { return e.kind == PageEvent::Kind::kKey; });
  Present(pc, true);
}

void WebHost::WaitForRestart(hw::Pc& pc) {
  Present(pc, true);
  ShowProgramEnded(true);
  waiting_.clear();
  for (bool restart = false; !restart;) {
    SleepInPage(kServiceMs);
    folder_.Service();
    PageEvent event;
    while (TakePageEvent(event)) {
      restart = restart || event.kind == PageEvent::Kind::kKey ||
                (event.kind == PageEvent::Kind::kButton && event.down);
    }
  }
  ShowProgramEnded(false);
}

void WebHost::Present(hw::Pc& pc, bool force) {
  const double now = emscripten_get_now();
  const double interval_ms = clock_.idle() ? kIdlePresentMs : kPresentMs;
  if (!force && now - last_present_ms_ < interval_ms) return;
  last_present_ms_ = now;
  const bool pointer = pc.mouse().pointer_visible();
  const bool pointer_same =
      pointer == presented_pointer_ &&
      (!pointer || (pc.mouse().x() == presented_x_ && pc.mouse().y() == presented_y_));
  // The PC counts every change to what it shows: while the count stands still there is nothing
  // to render, which keeps an idle tab from redrawing the screen ten times a second.
  const uint64_t changes = pc.display_changes();
  if (pointer_same && presented_changes_ == changes) return;
  presented_changes_ = changes;
  pc.Render(frame_);
  frame_w_ = frame_.width;
  frame_h_ = frame_.height;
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
