// A trace as a very fast user would click it: the curve through a picked pixel followed on the
// picture the program shows, and at each of its points a move and a left click, each given
// when the program is ready to take it. The hosts hand the clicks on as their input (the
// window through its input core, so that a recording holds them); nothing else of the trace
// reaches the program.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "hw/pc.h"
#include "status/status.h"
#include "trace/tracer.h"

namespace front {

// The picture a trace reads: the screen's palette indices as the program last drew its
// picture afresh, before it drew a menu, a crosshair or a mark over it. A copy of the screen
// taken then is what the program shows of the picture exactly (its palette path, the 350-line
// screen, a colour change not yet written back), which a file decoded anew is not; and the
// XOR crosshair and marks a pick draws later cannot be told from the picture's own pixels.
class TracePicture {
 public:
  // Each poll: the copy is taken at the first poll after the picture was drawn.
  void Watch(hw::Pc& pc) {
    if (status::Current().picture_shows != seen_) Take(pc);
  }
  // The copy, or the screen as it is where the picture has not been drawn yet.
  std::vector<uint8_t> Pixels(hw::Pc& pc) const;

 private:
  void Take(hw::Pc& pc);
  int64_t seen_ = 0;
  std::vector<uint8_t> pixels_;
};

// The screen's palette indices, 640x480, one byte a pixel.
std::vector<uint8_t> ScreenIndices(hw::Pc& pc);

class TraceClicks {
 public:
  // Where the clicks go: the host's way with a person's mouse.
  class Output {
   public:
    virtual ~Output() = default;
    virtual void Move(hw::Pc& pc, int x, int y) = 0;
    virtual void Button(hw::Pc& pc, bool down) = 0;
  };

  // `pace_ms`: the time between clicks where the program is not picking points, no less than
  // a shortest click down and one up.
  TraceClicks(std::vector<trace::Point> points, int64_t pace_ms);

  // One poll of the program: the next move, press or release if its moment has come.
  void Poll(hw::Pc& pc, const status::ProgramStatus& now, Output& output);
  // No further clicks; a button held goes up at its time.
  void Stop();
  // The last click went up and the program took its point.
  bool done() const { return stage_ == Stage::kDone; }
  // How many clicks went down.
  size_t clicked() const { return next_; }
  size_t points() const { return points_.size(); }

  // How long a click waits for a pick, or a pick for its point, before the trace gives up.
  static constexpr int64_t kMostWaitPolls = 60'000;

 private:
  enum class Stage : uint8_t { kReady, kDown, kTaking, kDone };
  bool Ready(const status::ProgramStatus& now) const;

  std::vector<trace::Point> points_;
  int64_t pace_polls_;
  size_t next_ = 0;
  Stage stage_ = Stage::kReady;
  bool stopped_ = false;
  int64_t poll_ = 0;
  int64_t since_ = 0;  // the poll at which the stage began
  int64_t last_down_ = 0;
  int64_t up_ = 0;
  int64_t taken_before_ = 0;
  bool picking_ = false;  // the click went to a pick of points
};

// Whether the program's pick waits for a point a trace may give it.
bool PicksPoints(const status::ProgramStatus& now);
// Whether the program runs a command whose picks take points: the clicks then wait for them.
bool TakesPoints(const status::ProgramStatus& now);

// The points of the curve through (x, y) on the picture.
std::vector<trace::Point> TracePoints(hw::Pc& pc, const TracePicture& picture, int x, int y,
                                      int step_px);

}  // namespace front
