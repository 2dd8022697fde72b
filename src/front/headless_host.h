// The headless runner's host: a virtual clock that advances one millisecond with every poll of
// the program, and the script's events delivered into the keyboard buffer and the mouse driver
// when their time has come.
#pragma once
#include <cstdint>
#include <optional>

#include "front/picture_choice.h"
#include "front/script.h"
#include "front/trace_delivery.h"
#include "hw/pc.h"

namespace front {

class HeadlessHost : public hw::Host {
 public:
  explicit HeadlessHost(Script script) : script_(std::move(script)) {}

  // Advances the clock, delivers what is due, and ends the run (hw::ProgramExit with the
  // machine's ending status) 5 s of program time after the script is used up.
  void Poll(hw::Pc& pc) override;
  double ElapsedSeconds() override { return static_cast<double>(now_ms_) / 1000.0; }

  int64_t now_ms() const { return now_ms_; }
  // Whether writing a shot failed (the message went to standard error).
  bool output_failed() const { return output_failed_; }

  static constexpr int64_t kRunOutMs = 5000;

 private:
  void Deliver(hw::Pc& pc, const ScriptEvent& event);
  void Import(hw::Pc& pc, const ScriptEvent& event);
  // The keys of an import's choice, one a poll when the program has taken the last; false
  // while the choice goes on.
  bool ChoiceDone(hw::Pc& pc);
  void Trace(hw::Pc& pc, const ScriptEvent& event);
  // The clicks of a trace, one as the program takes the last; false while they go on.
  bool TraceDone(hw::Pc& pc);

  Script script_;
  size_t next_ = 0;
  int64_t now_ms_ = 0;
  // How much later than written the events still to come happen: the time the choices of
  // imports took.
  int64_t delay_ms_ = 0;
  std::optional<PictureChoice> choice_;
  int64_t choice_start_ms_ = 0;
  int64_t choice_line_ = 0;
  TracePicture picture_;
  std::optional<TraceClicks> clicks_;
  int64_t trace_start_ms_ = 0;
  bool output_failed_ = false;
};

}  // namespace front
