// A host nobody sits at (the sample generator, the benchmarks): a poll delivers nothing and only
// moves program time on by 1 ms, so that waits on the clock end and clock reads never stand still.
#pragma once
#include "hw/pc.h"

namespace hw {

class QuietHost : public Host {
 public:
  void Poll(Pc&) override { elapsed_s_ += 0.001; }
  double ElapsedSeconds() override { return elapsed_s_; }

 private:
  double elapsed_s_ = 0;
};

}  // namespace hw
