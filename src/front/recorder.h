// Writes a window session's input as a script (clock, pace 0, each event after a wait with its
// real gap), so that a headless run of it replays the session.
#pragma once
#include <cstdint>
#include <string>

#include "front/keys.h"

namespace front {

class Recorder {
 public:
  explicit Recorder(double start_seconds);

  // Each event at `seconds` of program time since start-up.
  void Key(const BiosKey& key, double seconds);
  void Move(int x, int y, double seconds);
  void Button(int button, bool down, double seconds);
  void Alt(bool down, double seconds);
  // A file imported into the folder (`corners` as an import line gives them); the keys that
  // choose it belong to this line, and the wait before the next event counts from EventEnded.
  void Import(const std::string& file, const std::string& corners, double seconds);
  void EventEnded(double seconds);

  // The script, ending with a wait up to `seconds`.
  std::string Finish(double seconds);

 private:
  void Line(const std::string& line, double seconds);
  // A script lets Alt go with the event after an Alt+X; while the user still holds it, the
  // next event says so again.
  void KeepAltHeld(double seconds);

  std::string text_;
  int64_t last_ms_ = 0;
  bool alt_down_ = false;
  bool alt_from_key_ = false;
};

// "HH:MM:SS.mmm" of seconds since midnight.
std::string ClockText(double seconds);

// Writes a finished recording to `path` (a file the person named, not the program's folder's);
// false, with the message on standard error, when it cannot be written whole.
bool WriteRecording(const std::string& path, const std::string& text);

}  // namespace front
