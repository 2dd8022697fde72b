// Scripts of input events for headless runs: one line each, read into events with their times
// of program time.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "front/import_command.h"
#include "front/keys.h"

namespace front {

// Kept small: a long script holds millions of them.
struct ScriptEvent {
  enum class Kind : uint8_t { kKey, kMove, kButton, kAlt, kShot, kImport, kTrace };
  int64_t time_ms = 0;  // program time since start-up
  int64_t line = 0;     // the script line it came from
  Kind kind = Kind::kKey;
  BiosKey key;           // kKey
  bool down = false;     // kButton, kAlt
  uint8_t button = 0;    // kButton: 0 left, 1 right
  int16_t x = 0, y = 0;  // kMove
  uint32_t shot = 0;     // kShot: the file's index in Script::shot_files; kImport: in imports;
                         // kTrace: in traces
};

// An import line: the image and how its chart is found.
struct ScriptImport {
  std::string file;
  CornerChoice corners;
};

// A trace line: the picked pixel, the step, and the pace its clicks keep where the program
// picks no points.
struct ScriptTrace {
  int x = 0, y = 0;
  int step_px = 5;
  int64_t pace_ms = 0;
};

struct Script {
  std::optional<double> clock_seconds;  // the clock line, seconds since midnight
  std::vector<ScriptEvent> events;      // in the order they happen
  std::vector<std::string> shot_files;  // the files of the shots, in script order
  std::vector<ScriptImport> imports;    // the import lines, in script order
  std::vector<ScriptTrace> traces;      // the trace lines, in script order
  std::string file_name;                // the script's, for messages about its lines
  int64_t end_ms = 0;                   // the last event, and any wait after it
};

// The steps a trace line may ask for, in pixels of curve length.
inline constexpr int kMostTraceStepPx = 100;

// The gap between events when no pace line has set another.
inline constexpr int64_t kDefaultPaceMs = 500;
// How long a click holds its button.
inline constexpr int64_t kClickHoldMs = 50;
// The most one wait or pace may ask, and the most program time a whole script may take: every
// script ends, and no sum of its times can overflow.
inline constexpr int64_t kMostStepMs = 86'400'000;
inline constexpr int64_t kMostScriptMs = 30 * kMostStepMs;

// The largest script file read: room for a million keystrokes one to a line, far more than any
// session records, and little enough to hold as events.
inline constexpr size_t kMostScriptBytes = 16 << 20;

// Reads the script file `name` into `text`: a regular file of at most kMostScriptBytes, read
// without waiting on whatever else the name may be (a FIFO, a device). Otherwise returns false
// with `error` saying why.
bool ReadScriptFile(const std::string& name, std::string& text, std::string& error);

// Reads a script. A bad line stops the reading with `error` = "FILE:LINE: message".
std::optional<Script> ParseScript(std::string_view text, const std::string& file_name,
                                  std::string& error);

// `text` for a message: at most `most_shown` characters (a few dozen unless told), control
// characters and broken UTF-8 as "?", so that a message never floods or drives the terminal.
std::string Excerpt(std::string_view text, size_t most_shown = 40);

// Seconds written as a decimal ("1.5", "0.050", "2") in whole milliseconds.
std::optional<int64_t> ParseSecondsMs(std::string_view text);

}  // namespace front
