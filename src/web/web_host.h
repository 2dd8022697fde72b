// The browser tab's front end: shows the screen in the page's canvas, turns the page's keys and
// mouse into BIOS keystrokes and mouse driver events, and gives the page's event loop control
// inside the program's polls, so the program's loops stay as they are.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>

#include "front/program_clock.h"
#include "front/shortest_click.h"
#include "hw/pc.h"
#include "web/browser_folder.h"
#include "web/page_bridge.h"

namespace web {

class WebHost : public hw::Host {
 public:
  explicit WebHost(BrowserFolder& folder) : folder_(folder) {}

  // Program time advances one millisecond per poll, as in a headless run, held to real time:
  // a program that polls faster sleeps in the page until real time has caught up.
  void Poll(hw::Pc& pc) override;
  double ElapsedSeconds() override { return clock_.seconds(); }
  void ProgramStarting(hw::Pc& pc) override { Present(pc, true); }
  void ProgramEnded(hw::Pc& pc) override;

  // Starts the clock of a new run of the program.
  void Start();
  // Shows the screen the program ended with until a key or a click asks for a new run.
  void WaitForRestart(hw::Pc& pc);

 private:
  bool Due(const PageEvent& event) const;
  void TakeInput(hw::Pc& pc);
  void Deliver(hw::Pc& pc, const PageEvent& event);
  void MoveTo(hw::Pc& pc, int canvas_x, int canvas_y);
  void Sleep(double ms);
  void Present(hw::Pc& pc, bool force);

  BrowserFolder& folder_;
  double last_yield_ms_ = 0;
  double last_service_ms_ = 0;
  double last_present_ms_ = 0;
  front::ProgramClock clock_;
  // Input waits here, in order, while a button must stay down or up a little longer.
  std::deque<PageEvent> waiting_;
  front::ShortestClick click_;
  int frame_w_ = 640, frame_h_ = 480;
  int mouse_x_ = -1, mouse_y_ = -1;

  hw::Frame frame_;                            // the screen as rendered last
  hw::Frame presented_;                        // what the canvas shows, without the pointer
  std::optional<uint64_t> presented_changes_;  // the PC's display count when it was rendered
  bool presented_pointer_ = false;
  int presented_x_ = -1, presented_y_ = -1;
  std::vector<uint8_t> rgba_;
};

}  // namespace web
