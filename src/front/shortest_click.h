#pragma once

#include <cstdint>

namespace front {

// A button stays down, and up again, for this many polls (milliseconds of program time) at
// least, as a script's click is, so that every loop of the program that watches the mouse sees
// a click whose press and release arrived together. A host holds back a press or release that
// comes too early and hands it on once it is due.
class ShortestClick {
 public:
  static constexpr int64_t kPolls = 50;

  bool Due(bool down, int64_t poll) const {
    return poll - (down ? up_poll_ : down_poll_) >= kPolls;
  }
  void Changed(bool down, int64_t poll) { (down ? down_poll_ : up_poll_) = poll; }

 private:
  int64_t down_poll_ = -kPolls;
  int64_t up_poll_ = -kPolls;
};

}  // namespace front
