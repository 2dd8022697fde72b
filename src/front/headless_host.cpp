#include "front/headless_host.h"

#include "front/input_core.h"
#include "front/png.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"

namespace front {

void HeadlessHost::Poll(hw::Pc& pc) {
  ++now_ms_;
  while (next_ < script_.events.size() && script_.events[next_].time_ms <= now_ms_) {
    Deliver(pc, script_.events[next_++]);
  }
  if (next_ == script_.events.size() && now_ms_ >= script_.end_ms + kRunOutMs) {
    throw hw::ProgramExit{pc.ending_status()};
  }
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
      if (!WriteScreenshot(pc, script_.shot_files[event.shot])) output_failed_ = true;
      break;
  }
}

}  // namespace front
