// The browser tab's front end: shows the screen in the page's canvas, turns the page's keys and
// mouse into BIOS keystrokes and mouse driver events, and gives the page's event loop control
// inside the program's polls, so the program's loops stay as they are.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "front/input_core.h"
#include "front/picture_choice.h"
#include "front/trace_delivery.h"
#include "hw/pc.h"
#include "web/browser_folder.h"
#include "web/page_bridge.h"
#include "web/page_import.h"

namespace web {

class WebHost : public hw::Host, private front::InputCore::Owner {
 public:
  explicit WebHost(BrowserFolder& folder) : folder_(folder), import_(folder.drive()) {
    folder_.SetImport(&import_);
  }

  // Program time advances one millisecond per poll, as in a headless run, held to real time:
  // a program that polls faster sleeps in the page until real time has caught up.
  void Poll(hw::Pc& pc) override;
  double ElapsedSeconds() override { return input_.clock().seconds(); }
  void ProgramStarting(hw::Pc& pc) override;
  void ProgramEnded(hw::Pc& pc) override;

  // Starts the clock of a new run of the program.
  void Start();
  // Shows the screen the program ended with until a key or a click asks for a new run.
  void WaitForRestart(hw::Pc& pc);

 private:
  void TakeInput(hw::Pc& pc);
  front::PictureArea Area() override;
  void OwnInput(hw::Pc&, int) override {}
  void Sleep(double ms);
  void Present(hw::Pc& pc, bool force);
  // The corner view's input, and the choice of a picture it imported.
  void ServiceImport(hw::Pc& pc);
  // The trace's part of the page's input: the panel's button arms a trace, the next left click
  // on the canvas starts it instead of reaching the program, Esc stops it; true when the event
  // was the trace's.
  bool TraceInput(hw::Pc& pc, const PageEvent& event);
  void PollTrace(hw::Pc& pc);
  void ShowTraceWhenChanged();
  // TABELLE.TMP for the page's copy and download, whenever it changed.
  void ShowTableWhenChanged(hw::Pc& pc);

  BrowserFolder& folder_;
  PageImport import_;
  // The program's file chooser choosing the picture imported last.
  std::optional<front::PictureChoice> choice_;
  // The canvas showed the corner view: the program's screen is drawn anew.
  bool view_shown_ = false;
  double last_yield_ms_ = 0;
  double last_service_ms_ = 0;
  double last_present_ms_ = 0;
  front::InputCore input_{*this, false};

  front::TracePicture trace_picture_;
  std::optional<front::TraceClicks> trace_;
  bool trace_armed_ = false;
  bool own_release_ = false;  // the release of the click that started the trace is the host's
  bool stop_held_ = false;    // the Esc that stopped a trace, until a key is pressed anew
  int shown_trace_ = -1;      // the trace's state as the page shows it
  bool companion_ = false;    // a companion program runs: the drive is its own
  std::optional<std::string> shown_table_;  // the table as the page has it, tab-separated

  hw::Frame frame_;      // the screen as rendered last
  hw::Frame presented_;  // what the canvas shows, without the pointer
  bool presented_pointer_ = false;
  int presented_x_ = -1, presented_y_ = -1;
  std::vector<uint8_t> rgba_;
};

}  // namespace web
