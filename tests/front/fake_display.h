// A window system for the window's tests: it shows nothing, hands out the events it was given
// and keeps what the window asked of it.
#pragma once
#include <deque>
#include <optional>
#include <string>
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
  // Each wait takes the next of `events`; an empty one is a wait that timed out.
  std::optional<WindowEvent> NextEvent(int timeout_ms) override {
    if (timeout_ms != 0) waits.push_back(timeout_ms);
    if (events.empty()) return std::nullopt;
    auto event = events.front();
    events.pop_front();
    return event;
  }
  void DiscardKeys() override {}
  bool SetArrow(const std::vector<uint32_t>&, int, int) override { return true; }
  void ShowCursor(CursorShown) override {}
  void Present(const std::vector<WindowLayer>&) override {}

  WindowSize size;
  std::vector<std::string> titles;
  std::vector<int> waits;  // every timeout but 0 asked for
  std::deque<std::optional<WindowEvent>> events;

 private:
  WindowSize usable_;
};

}  // namespace front
