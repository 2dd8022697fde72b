/*
 * Plays a script to the program on a clock that counts polls, not real time. Poll first carries on
 * a running picture choice or trace, and only when that is done delivers the events that are due.
 * Import and Trace start such a sequence, and its duration is added to delay_ms_, which shifts
 * everything still to come. The run ends by an exception thrown out of Poll.
 */
#include "front/headless_host.h"

#include <iostream>

#include "front/input_core.h"
#include "front/png.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"
#include "status/status.h"

namespace front {

void HeadlessHost::Poll(hw::Pc& pc) {
  ++now_ms_;
  // Comes before the early returns, so the picture is watched on every poll, also during a choice
  // or trace.
  picture_.Watch(pc);
  if (choice_ && !ChoiceDone(pc)) return;
  if (clicks_ && !TraceDone(pc)) return;
  // Several events can fall due in one poll. With a delay of 250, an event written for 1000 is
  // delivered at 1250.
  while (next_ < script_.events.size() && script_.events[next_].time_ms + delay_ms_ <= now_ms_) {
    Deliver(pc, script_.events[next_++]);
    // The event just delivered may have begun a choice or trace; those behind it wait, even if
    // already due.
    if (choice_ || clicks_) return;
  }
  // The delay counts here too: a script ending at 2000 with a delay of 300 runs out at 7300.
  if (next_ == script_.events.size() && now_ms_ >= script_.end_ms + delay_ms_ + kRunOutMs) {
    throw hw::ProgramExit{pc.ending_status()};
  }
}

// Sends at most one key a call. Giving up is reported but ends the choice like success, so the
// script goes on.
bool HeadlessHost::ChoiceDone(hw::Pc& pc) {
  if (const auto key = choice_->Next(status::Current(), pc.keyboard().empty())) {
    DeliverKey(pc, *key);
  }
  if (!choice_->done()) return false;
  if (choice_->gave_up()) {
    std::cerr << "grafmess: " << script_.file_name << ":" << choice_line_
              << ": the program did not take the keys that choose the imported picture\n";
  }
  choice_.reset();
  // The next event follows its pace after the choice's last key.
  delay_ms_ += now_ms_ - choice_start_ms_;
  return true;
}

void HeadlessHost::Import(hw::Pc& pc, const ScriptEvent& event) {
  // The index `shot` serves several lists, chosen by the event's kind: imports here, traces in
  // Trace, shot_files in Deliver.
  const ScriptImport& import = script_.imports[event.shot];
  const FolderImport outcome = ImportIntoFolder(import.file, pc.drive(), import.corners);
  if (!outcome.put) {
    std::cerr << "grafmess: " << script_.file_name << ":" << event.line << ": cannot import "
              << import.file << ": " << outcome.text << "\n";
    return;
  }
  // The picture is already in the folder; without a choice the following events simply go on.
  if (!PictureChoice::CanStart(status::Current())) return;
  choice_.emplace(outcome.dos_name);
  choice_start_ms_ = now_ms_;
  choice_line_ = event.line;
  // The first key may go out in this same poll; the result is not needed, as Poll looks at choice_
  // itself.
  ChoiceDone(pc);
}

namespace {

// A script's moves and buttons go to the driver as they are.
class DriverClicks : public TraceClicks::Output {
 public:
  void Move(hw::Pc& pc, int x, int y) override { pc.mouse().HostMove(x, y); }
  void Button(hw::Pc& pc, bool down) override { pc.mouse().HostButton(0, down); }
};

}  // namespace

void HeadlessHost::Trace(hw::Pc& pc, const ScriptEvent& event) {
  const ScriptTrace& line = script_.traces[event.shot];
  clicks_.emplace(TracePoints(pc, picture_, line.x, line.y, line.step_px), line.pace_ms);
  trace_start_ms_ = now_ms_;
  TraceDone(pc);
}

bool HeadlessHost::TraceDone(hw::Pc& pc) {
  DriverClicks driver;
  clicks_->Poll(pc, status::Current(), driver);
  if (!clicks_->done()) return false;
  clicks_.reset();
  // The next event follows its pace after the trace's last click.
  delay_ms_ += now_ms_ - trace_start_ms_;
  return true;
}

void HeadlessHost::Deliver(hw::Pc& pc, const ScriptEvent& event) {
  switch (event.kind) {
    case ScriptEvent::Kind::kKey:
      DeliverKey(pc, event.key);
      break;
    case ScriptEvent::Kind::kMove:
      pc.mouse().HostMove(event.x, event.y);
      break;
    case ScriptEvent::Kind::kButton:
      pc.mouse().HostButton(event.button, event.down);
      break;
    case ScriptEvent::Kind::kAlt:
      pc.keyboard().SetAlt(event.down);
      break;
    case ScriptEvent::Kind::kShot:
      // A failed shot does not stop the script; the flag stays set for the rest of the run.
      if (!WriteScreenshot(pc, script_.shot_files[event.shot])) output_failed_ = true;
      break;
    case ScriptEvent::Kind::kImport:
      Import(pc, event);
      break;
    case ScriptEvent::Kind::kTrace:
      Trace(pc, event);
      break;
  }
}

}  // namespace front
