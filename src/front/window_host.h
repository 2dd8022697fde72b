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
#include <vector>

#include "front/input_core.h"
#include "front/picture_choice.h"
#include "front/recorder.h"
#include "front/trace_delivery.h"
#include "front/window.h"
#include "front/window_corner.h"
#include "front/window_display.h"
#include "front/window_drop.h"
#include "front/window_panel.h"
#include "front/window_panel_watch.h"
#include "hw/pc.h"

namespace front {

class WindowHost : public Window, private InputCore::Owner {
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
  // The corner view of an image dropped or given to --open, while it is shown or opens.
  const WindowCorner* corner() const { return corner_.get(); }
  // The next left click on the picture starts a trace; a trace's clicks go out.
  bool trace_armed() const { return trace_armed_; }
  bool tracing() const { return trace_.has_value(); }

 private:
  WindowHost(std::unique_ptr<WindowDisplay> display, const WindowSettings& settings);
  bool Create(std::string& error);
  // The display's next event, its wait kept within the drop title's deadline.
  std::optional<WindowEvent> NextEvent(int timeout_ms);
  // Input goes to the input core as the machine takes it; the rest is the window's.
  void Handle(hw::Pc& pc, const WindowEvent& event);
  void HandleKeyDown(hw::Pc& pc, const WindowEvent& event);
  // The trace's part of the window (window_trace.cpp). F11 arms a trace and Esc stops one,
  // neither reaching the program; true when the key was the trace's.
  bool TraceKey(hw::Pc& pc, const WindowEvent& event);
  // A click on the panel's buttons, or the one that starts an armed trace, is the window's;
  // true when the button event was.
  bool TraceButton(hw::Pc& pc, const WindowEvent& event);
  void PollTrace(hw::Pc& pc);
  void CopyTable(hw::Pc& pc);
  // A file dropped on the window, or given to --open: shown in the corner view, which on Enter
  // imports it into the folder; the import is recorded as an import line and, from the main
  // menu, chosen.
  void Drop(hw::Pc& pc, const std::string& file);
  // The corner view's part of a poll, of an event and of a present: while it is there, the
  // person's input is the view's, and the window shows the view instead of the screen.
  void PollCorner(hw::Pc& pc);
  void CornerEnded(hw::Pc& pc, const WindowCorner::End& end);
  // What an import from the view left: its title, its recording, the choice or the notice.
  void Imported(const std::filesystem::path& file, const FolderImport& outcome);
  void HandleCorner(const WindowEvent& event);
  void ChoosePicture(hw::Pc& pc);
  void HandleText(hw::Pc& pc, std::string_view utf8);
  void Key(hw::Pc& pc, const BiosKey& key);
  void Alt(hw::Pc& pc, bool down);
  PictureArea Area() override;
  void OwnInput(hw::Pc& pc, int own) override;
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
  // True when the view was there to be presented.
  bool PresentCorner(When when);
  WindowRect PictureRect() const;
  WindowRect PanelRect() const;

  std::unique_ptr<WindowDisplay> display_;
  WindowSettings settings_;
  bool has_arrow_ = false;  // the display shows the arrow as its cursor
  int cursor_scale_ = 0;
  DropTitle drop_title_;
  std::optional<Recorder> recorder_;
  std::optional<PictureChoice> choice_;  // a dropped picture's, while its keys go out
  std::unique_ptr<WindowCorner> corner_;
  std::string corner_title_;       // the title the view set last
  std::deque<std::string> drops_;  // files dropped while a view was open, to be opened in turn
  // Keys pressed in the view (or the Esc that stopped a trace) and not let go yet: what they
  // repeat after the view or the trace ended is theirs.
  std::vector<WindowKey> view_keys_;
  // What the view's import gave, at the panel's foot until the person goes on.
  std::string import_notice_;

  using Clock = std::chrono::steady_clock;
  Clock::time_point epoch_ = Clock::now();  // real time counts from here
  InputCore input_{*this, true};
  static constexpr int kTogglePanel = 1;  // F12, the window's own key
  Clock::time_point last_pump_{};
  Clock::time_point last_present_{};
  bool started_ = false;  // the program has waited for real time once
  bool opened_ = false;   // the image given to --open has been taken

  hw::Frame screen_;  // the screen as rendered last
  hw::Frame frame_;   // the picture as presented last: the screen and a drawn pointer
  int scale_ = 1;     // the picture's scale, kept while the panel needs a smaller one
  std::pair<int, int> fitted_size_{0, 0};  // the window's size as the panel came on
  bool panel_on_ = false;
  PanelWatch watch_;
  std::optional<PanelContent> panel_content_;  // what the panel shows
  hw::Frame panel_frame_;
  std::vector<WindowLayer> layers_;  // kept from present to present, as its room is
  std::optional<std::pair<int, int>> presented_drawn_;  // where the pointer was drawn
  int64_t presents_ = 0;
  PointerShown pointer_shown_ = PointerShown::kNone;
  bool desktop_cursor_ = true;
  bool alt_typed_ = false;  // Alt as the keys arriving now find it, held ones included
  TracePicture trace_picture_;
  std::optional<TraceClicks> trace_;
  bool trace_armed_ = false;
  // The release of a click the window took for itself is its own as well.
  bool own_release_ = false;
};

}  // namespace front
