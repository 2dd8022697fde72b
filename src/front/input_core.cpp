/*
 * Passes a host's input events to the machine's keyboard and mouse, or queues them while a button
 * must keep its state. Take and DeliverHeld both end in Deliver, which routes an event by kind and
 * gives the recorder, if one is set, the program time. Mouse positions pass through MoveTo, which
 * scales them with the size last given to Rendered and parks them until FlushMove sends them on.
 */
#include "front/input_core.h"

#include <algorithm>

#include "front/recorder.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"

namespace front {

// Alt goes down before the key is pushed and is not released here; a kAlt event with `down` false
// does that.
void DeliverKey(hw::Pc& pc, const BiosKey& key) {
  if (key.alt) pc.keyboard().SetAlt(true);
  pc.keyboard().Push(key.ascii, key.scan);
}

void InputCore::Start(double now_ms) {
  clock_.Start(now_ms);
  click_ = ShortestClick{};
  // An empty value equals no count, so ScreenChanged reports true until the next Rendered.
  rendered_changes_.reset();
}

// A button stays down, and up again, for the shortest click at least, so that two quick clicks
// that arrive in one pump are still seen as two.
bool InputCore::Due(const InputEvent& event) const {
  if (event.kind != InputEvent::Kind::kButton) return true;
  return click_.Due(event.down, clock_.polls());
}

bool InputCore::Take(hw::Pc& pc, const InputEvent& event) {
  if (!held_.empty() || !Due(event)) {
    held_.push_back(event);  // kept in order behind what already waits
    return false;
  }
  Deliver(pc, event);
  return true;
}

int InputCore::DeliverHeld(hw::Pc& pc) {
  int delivered = 0;
  // Due is asked afresh each round because delivering a button restarts the click's timing: a
  // press and release queued together can go out in two separate calls.
  while (!held_.empty() && Due(held_.front())) {
    const InputEvent next = held_.front();
    held_.pop_front();
    Deliver(pc, next);
    ++delivered;
  }
  return delivered;
}

void InputCore::DropHeldKeys() {
  std::erase_if(held_, [](const InputEvent& e) {
    return e.kind == InputEvent::Kind::kKey || e.kind == InputEvent::Kind::kNone;
  });
}

void InputCore::Deliver(hw::Pc& pc, const InputEvent& event) {
  using Kind = InputEvent::Kind;
  const double seconds = clock_.seconds();
  switch (event.kind) {
    case Kind::kKey:
      // A parked move goes out first, so the driver and the recording have the pointer in place
      // before the key.
      FlushMove(pc);
      DeliverKey(pc, event.key);
      owner_.Delivered(pc, event);
      if (recorder_) recorder_->Key(event.key, seconds);
      break;
    case Kind::kAlt:
      FlushMove(pc);
      pc.keyboard().SetAlt(event.down);
      if (recorder_) recorder_->Alt(event.down, seconds);
      break;
    case Kind::kMove:
      MoveTo(event);
      if (!coalesce_moves_) FlushMove(pc);
      break;
    case Kind::kButton:
      if (event.button != 0 && event.button != 1) break;  // a script cannot name the middle one
      MoveTo(event);
      FlushMove(pc);
      click_.Changed(event.down, clock_.polls());
      owner_.Delivered(pc, event);
      pc.mouse().HostButton(event.button, event.down);
      if (recorder_) recorder_->Button(event.button, event.down, seconds);
      break;
    case Kind::kOwn:
      owner_.OwnInput(pc, event.own);
      break;
    case Kind::kNone:
      break;
  }
}

// The host shows every mode in the same shape; the driver counts the mode's own pixels.
void InputCore::MoveTo(const InputEvent& event) {
  const int x = event.x, y = event.y;
  if (event.mode_pixels) {
    mouse_inside_ = true;
    const int mode_x = std::clamp(x, 0, mode_w_ - 1), mode_y = std::clamp(y, 0, mode_h_ - 1);
    if (mode_x != mouse_x_ || mode_y != mouse_y_) pending_move_ = std::make_pair(mode_x, mode_y);
    return;
  }
  const PictureArea area = owner_.Area();
  mouse_inside_ = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
  // An empty picture would mean dividing by zero below; the mouse already counts as outside by
  // now.
  if (area.w <= 0 || area.h <= 0) return;
  // With the picture at x 100, 1280 wide, and a mode 640 wide, x 740 gives 640 * 640 / 1280 = 320.
  // Positions beside the picture are clamped to its nearest edge.
  const int mode_x = std::clamp((x - area.x) * mode_w_ / area.w, 0, mode_w_ - 1);
  const int mode_y = std::clamp((y - area.y) * mode_h_ / area.h, 0, mode_h_ - 1);
  if (mode_x != mouse_x_ || mode_y != mouse_y_) pending_move_ = std::make_pair(mode_x, mode_y);
}

void InputCore::FlushMove(hw::Pc& pc) {
  if (!pending_move_) return;
  // The position changes here and not in MoveTo, so MoveTo compares against what the driver was
  // last told.
  mouse_x_ = pending_move_->first;
  mouse_y_ = pending_move_->second;
  pending_move_.reset();
  pc.mouse().HostMove(mouse_x_, mouse_y_);
  if (recorder_) recorder_->Move(mouse_x_, mouse_y_, clock_.seconds());
}

void InputCore::Rendered(const hw::Pc& pc, const hw::Frame& frame) {
  rendered_changes_ = pc.display_changes();
  mode_w_ = frame.width;
  mode_h_ = frame.height;
}

}  // namespace front
