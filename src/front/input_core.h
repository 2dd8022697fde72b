// What every host that a person works does with their input, whatever it comes from (a window,
// a browser tab): keys into the BIOS keyboard buffer, the mouse mapped from the host's picture to
// the mode's pixels, a button held for the shortest click, program time, and the look at
// whether the screen changed since it was presented. The host keeps its event source and its
// output.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "front/keys.h"
#include "front/program_clock.h"
#include "front/shortest_click.h"
#include "hw/pc.h"

namespace front {

class Recorder;

// One piece of input in the terms the machine takes it. Positions are the host's units (window
// pixels, canvas pixels), mapped to the mode's pixels when the event is delivered.
struct InputEvent {
  enum class Kind : uint8_t {
    kKey,     // key
    kAlt,     // down
    kMove,    // x, y
    kButton,  // button (0 left, 1 right, others ignored), down, x, y
    kOwn,     // own: input the host keeps for itself, handed back in its turn
    kNone,    // a key that gives the program nothing, as it lacks it
  };
  Kind kind = Kind::kNone;
  BiosKey key;
  bool down = false;
  int button = 0;
  int x = 0, y = 0;
  int own = 0;
  // x, y are the mode's pixels already (a trace's clicks), not the host's units.
  bool mode_pixels = false;

  static InputEvent Key(const BiosKey& key) {
    InputEvent e;
    e.kind = Kind::kKey;
    e.key = key;
    return e;
  }
  static InputEvent Alt(bool down) {
    InputEvent e;
    e.kind = Kind::kAlt;
    e.down = down;
    return e;
  }
  static InputEvent Move(int x, int y) {
    InputEvent e;
    e.kind = Kind::kMove;
    e.x = x;
    e.y = y;
    return e;
  }
  static InputEvent Button(int button, bool down, int x, int y) {
    InputEvent e = Move(x, y);
    e.kind = Kind::kButton;
    e.button = button;
    e.down = down;
    return e;
  }
  // A move or button at a pixel of the mode.
  static InputEvent AtModePixel(InputEvent event) {
    event.mode_pixels = true;
    return event;
  }
  static InputEvent Own(int own) {
    InputEvent e;
    e.kind = Kind::kOwn;
    e.own = own;
    return e;
  }
};

// Where the host shows the mode's picture, in the host's units.
struct PictureArea {
  int x = 0, y = 0, w = 0, h = 0;
};

class InputCore {
 public:
  // What the core asks of its host while it delivers.
  class Owner {
   public:
    virtual ~Owner() = default;
    // Where the picture is now.
    virtual PictureArea Area() = 0;
    // A kOwn event's turn has come.
    virtual void OwnInput(hw::Pc& pc, int own) = 0;
    // A key or button went to the machine.
    virtual void Delivered(hw::Pc&, const InputEvent&) {}
  };

  // `coalesce_moves`: moves wait until the next other input or FlushMove, so that a burst of
  // motion reaches the driver (and a recording) as its last position only.
  InputCore(Owner& owner, bool coalesce_moves) : owner_(owner), coalesce_moves_(coalesce_moves) {}

  // A new run of the program: its clock starts at `now_ms`, the click and presents anew.
  void Start(double now_ms);
  ProgramClock& clock() { return clock_; }
  const ProgramClock& clock() const { return clock_; }
  // Every event delivered from now on is also written to `recorder` (nullptr: none).
  void Record(Recorder* recorder) { recorder_ = recorder; }

  // Delivers the event, or holds it behind a button that must stay as it is a little longer
  // (and behind whatever waits already). True when it was delivered.
  bool Take(hw::Pc& pc, const InputEvent& event);
  // Holds the event behind whatever waits, due or not.
  void Hold(const InputEvent& event) { held_.push_back(event); }
  // Delivers what waits and is due now; how many were.
  int DeliverHeld(hw::Pc& pc);
  bool holding() const { return !held_.empty(); }
  // Forgets the waiting keys (they were meant for a program that has ended), or all input.
  void DropHeldKeys();
  void DropHeld() { held_.clear(); }
  // The move that waits, if any, to the driver.
  void FlushMove(hw::Pc& pc);

  // The mouse where the core last put it, in the mode's pixels (-1 before the first move), and
  // whether the person's mouse was over the picture then.
  int mouse_x() const { return mouse_x_; }
  int mouse_y() const { return mouse_y_; }
  bool mouse_inside() const { return mouse_inside_; }

  // Whether the screen changed since it was last rendered for a present.
  bool ScreenChanged(const hw::Pc& pc) const { return rendered_changes_ != pc.display_changes(); }
  // The screen was rendered into `frame`: the mode's size, for the mouse, comes from it.
  void Rendered(const hw::Pc& pc, const hw::Frame& frame);

 private:
  bool Due(const InputEvent& event) const;
  void Deliver(hw::Pc& pc, const InputEvent& event);
  void MoveTo(const InputEvent& event);

  Owner& owner_;
  bool coalesce_moves_;
  Recorder* recorder_ = nullptr;
  ProgramClock clock_;
  ShortestClick click_;
  std::deque<InputEvent> held_;
  int mode_w_ = 640, mode_h_ = 480;
  int mouse_x_ = -1, mouse_y_ = -1;
  bool mouse_inside_ = false;
  std::optional<std::pair<int, int>> pending_move_;
  std::optional<uint64_t> rendered_changes_;
};

// Delivers one keystroke as the BIOS would, Alt going down with an Alt+X.
void DeliverKey(hw::Pc& pc, const BiosKey& key);

}  // namespace front
