// The window front end: shows the screen, turns the person's keys and mouse into BIOS
// keystrokes and mouse driver events, and can record them as a script. It works the same on
// every window system; what it needs of one is a WindowDisplay.
#pragma once
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "front/program_clock.h"
#include "front/recorder.h"
#include "front/shortest_click.h"
#include "front/window.h"
#include "front/window_display.h"
#include "front/window_drop.h"
#include "front/window_panel.h"
#include "front/window_panel_watch.h"
#include "hw/pc.h"

namespace front {

class WindowHost : public Window {
 public:
  // Opens the window on `display`; nothing with `error` set when it cannot.
  static std::unique_ptr<WindowHost> Open(std::unique_ptr<WindowDisplay> display,
                                          const WindowSettings& settings, std::string& error);
  ~WindowHost() override = default;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Pumps the window's events and presents what changed; closing the window throws
  // hw::ProgramExit{0}. Program time advances one millisecond per poll, as in a headless run,
  // held to real time.
  void Poll(hw::Pc& pc) override;
  double ElapsedSeconds() override;
  void ProgramStarting(hw::Pc& pc) override;
  void ProgramEnded(hw::Pc& pc) override;

  void WaitForDismiss(hw::Pc& pc) override;
  bool FinishRecording() override;

  // What the window shows of the program's pointer: a cursor of the desktop where it is the
  // person's mouse, drawn into the picture where the program put it elsewhere, or nothing.
  enum class PointerShown { kNone, kCursor, kDrawn };
  PointerShown pointer_shown() const { return pointer_shown_; }
  // How many times the window has presented a picture, and the last one (pointer included).
  int64_t presents() const { return presents_; }
  const hw::Frame& presented() const { return frame_; }
  // The panel beside the picture: whether it is shown, and what it showed last.
  bool panel_on() const { return panel_on_; }
  const hw::Frame& panel() const { return panel_frame_; }

 private:
  WindowHost(std::unique_ptr<WindowDisplay> display, const WindowSettings& settings);
  bool Create(std::string& error);
  // The display's next event, its wait kept within the drop title's deadline.
  std::optional<WindowEvent> NextEvent(int timeout_ms);
  void Handle(hw::Pc& pc, const WindowEvent& event);
  void Deliver(hw::Pc& pc, const WindowEvent& event);
  void DeliverHeld(hw::Pc& pc);
  bool TooEarly(const WindowEvent& event) const;
  void HandleKeyDown(hw::Pc& pc, const WindowEvent& event);
  void HandleText(hw::Pc& pc, std::string_view utf8);
  void Key(hw::Pc& pc, const BiosKey& key);
  void Alt(hw::Pc& pc, bool down);
  void MouseAt(int window_x, int window_y);
  void FlushMove(hw::Pc& pc);
  int64_t RealMs() const;
  // Waits for an event at most `ms` milliseconds; true when one came (and was handled).
  bool WaitForInput(hw::Pc& pc, int64_t ms);
  void ShowPointer(hw::Pc& pc);
  void TogglePanel();
  bool PanelNeedsDrawing(hw::Pc& pc) const;
  void MakeCursor();
  // Where the pointer is drawn into the picture, if it is.
  std::optional<std::pair<int, int>> DrawnPointer(hw::Pc& pc) const;
  bool NeedsPresent(hw::Pc& pc) const;
  // kDue: a change, at most 60 times a second while the program keeps drawing; kChanged: a
  // change, at once; kAlways: the whole window anew (exposed, resized, a companion program).
  enum class When { kDue, kChanged, kAlways };
  void Present(hw::Pc& pc, When when);
  WindowRect PictureRect() const;
  WindowRect PanelRect() const;

  std::unique_ptr<WindowDisplay> display_;
  WindowSettings settings_;
  bool has_arrow_ = false;  // the display shows the arrow as its cursor
  int cursor_scale_ = 0;
  DropTitle drop_title_;
  std::optional<Recorder> recorder_;

  using Clock = std::chrono::steady_clock;
  Clock::time_point epoch_ = Clock::now();  // real time counts from here
  ProgramClock clock_;
  Clock::time_point last_pump_{};
  Clock::time_point last_present_{};
  bool started_ = false;  // the program has waited for real time once

  hw::Frame screen_;  // the screen as rendered last
  hw::Frame frame_;   // the picture as presented last: the screen and a drawn pointer
  int scale_ = 1;     // the picture's scale, kept while the panel needs a smaller one
  std::pair<int, int> fitted_size_{0, 0};  // the window's size as the panel came on
  bool panel_on_ = false;
  PanelWatch watch_;
  std::optional<PanelContent> panel_content_;  // what the panel shows
  hw::Frame panel_frame_;
  std::optional<uint64_t> presented_changes_;
  std::optional<std::pair<int, int>> presented_drawn_;  // where the pointer was drawn
  int64_t presents_ = 0;
  PointerShown pointer_shown_ = PointerShown::kNone;
  bool mouse_inside_ = false;
  bool desktop_cursor_ = true;
  int frame_w_ = 640, frame_h_ = 480;  // the picture's size, for the mouse mapping
  std::optional<std::pair<int, int>> pending_move_;
  // Input that waits until the program has seen the button press before it: a click whose
  // press and release arrive in one pump would otherwise never show the button down.
  std::deque<WindowEvent> held_;
  ShortestClick click_;
  int mouse_x_ = -1, mouse_y_ = -1;
  bool alt_down_ = false;
};

}  // namespace front
