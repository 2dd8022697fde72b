// A window system for the window's tests: it shows nothing, hands out the events it was given
// and keeps what the window asked of it.
#pragma once
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "front/window_display.h"

namespace front {

class FakeDisplay : public WindowDisplay {
 public:
  explicit FakeDisplay(WindowSize usable = {1024, 720}) : usable_(usable) {}
  WindowSize Usable() override { return usable_; }
  bool Create(const std::string& title, int w, int h, bool, std::string&) override {
    titles.push_back(title);
    size = {w, h};
    return true;
  }
  WindowSize Size() override { return size; }
  void Resize(int w, int h) override { size = {w, h}; }
  void SetTitle(const std::string& utf8) override { titles.push_back(utf8); }
  // Each wait takes the next of `events`; an empty one is a wait that timed out. With
  // `real_waits`, a wait with none left lasts its time (a second at most), as a window
  // system's does when no input comes.
  std::optional<WindowEvent> NextEvent(int timeout_ms) override {
    if (timeout_ms != 0) waits.push_back(timeout_ms);
    if (events.empty()) {
      if (real_waits && timeout_ms != 0) {
        const int ms = timeout_ms < 0 || timeout_ms > 1000 ? 1000 : timeout_ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      }
      return std::nullopt;
    }
    auto event = events.front();
    events.pop_front();
    return event;
  }
  void DiscardKeys() override {
    std::erase_if(events, [](const std::optional<WindowEvent>& event) {
      return event &&
             (event->type == WindowEvent::Type::kKeyDown ||
              event->type == WindowEvent::Type::kKeyUp || event->type == WindowEvent::Type::kText);
    });
  }
  bool SetArrow(const std::vector<uint32_t>&, int w, int) override {
    arrow_width = w;
    return has_arrow;
  }
  void ShowCursor(CursorShown shown) override { cursor = shown; }
  void Present(const std::vector<WindowLayer>& layers) override {
    ++presents;
    presented_layers = layers.size();
    rects.clear();
    for (const WindowLayer& layer : layers) rects.push_back(layer.rect);
  }

  bool SetClipboard(const std::string& utf8) override {
    clipboard = utf8;
    return true;
  }

  WindowSize size;
  std::optional<std::string> clipboard;  // what the window last put on the clipboard
  std::vector<std::string> titles;
  std::vector<int> waits;  // every timeout but 0 asked for
  std::deque<std::optional<WindowEvent>> events;
  bool real_waits = false;
  bool has_arrow = true;  // whether SetArrow succeeds
  int arrow_width = 0;
  CursorShown cursor = CursorShown::kDesktop;
  int presents = 0;
  size_t presented_layers = 0;
  std::vector<WindowRect> rects;  // where the last present put each layer

 private:
  WindowSize usable_;
};

}  // namespace front
