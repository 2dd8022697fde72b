// The machine's host while the samples are drawn: nobody is at the keyboard, so a poll has
// nothing to deliver, and program time only moves on so that clock reads never stand still.
#pragma once
#include "hw/pc.h"

namespace samples {

class SampleHost : public hw::Host {
 public:
  void Poll(hw::Pc&) override {}
  double ElapsedSeconds() override { return elapsed_s_ += 0.001; }

 private:
  double elapsed_s_ = 0;
};

}  // namespace samples
