// Program time where a person watches the program (the window, the browser tab): one
// millisecond per poll, as in a headless run, so that a recorded session replays poll for poll;
// held to real time, which is what keeps a waiting program from using the processor.
#pragma once
#include <cstdint>

namespace front {

class ProgramClock {
 public:
  // A program that polls faster than real time may run this far ahead (a burst of key reads
  // stays fast); beyond it, a poll waits until real time has caught up.
  static constexpr int64_t kAheadMs = 20;
  // Polls with no input in between before the program counts as idle.
  static constexpr int kIdlePolls = 200;

  // Times are milliseconds of real time, from any fixed point the host chooses.
  void Start(double now_ms) {
    start_ms_ = now_ms;
    polls_ = 0;
    idle_polls_ = 0;
  }
  // One poll: program time moves a millisecond on. Real time the program spent without
  // polling (drawing, a companion program) is not made up by racing through its pauses
  // afterwards. Returns how far program time was ahead of real time.
  double Poll(double now_ms) {
    ++polls_;
    const double ahead = Ahead(now_ms);
    if (ahead < -kAheadMs) start_ms_ = now_ms - static_cast<double>(polls_) - kAheadMs;
    return ahead;
  }
  double Ahead(double now_ms) const { return static_cast<double>(polls_) - (now_ms - start_ms_); }
  // Input ends a wait: what the program does about it runs at real time from now on, and the
  // rest of the wait, which only held it to real time, is not made up later.
  void CatchUp(double now_ms) { start_ms_ = now_ms - static_cast<double>(polls_); }
  // Whether the poll brought input; a program polls idly once kIdlePolls passed without.
  void Polled(bool input) { idle_polls_ = input ? 0 : idle_polls_ + 1; }
  bool idle() const { return idle_polls_ >= kIdlePolls; }

  int64_t polls() const { return polls_; }
  double seconds() const { return static_cast<double>(polls_) / 1000.0; }

 private:
  double start_ms_ = 0;
  int64_t polls_ = 0;
  int idle_polls_ = 0;
};

}  // namespace front
