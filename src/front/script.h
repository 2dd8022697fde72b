// Scripts of input events for headless runs: one line each, read into events with their times
// of program time.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "front/keys.h"

namespace front {

struct ScriptEvent {
  enum class Kind { kKey, kMove, kButton, kAlt, kShot };
  int64_t time_ms = 0;  // program time since start-up
  Kind kind = Kind::kKey;
  BiosKey key;        // kKey
  int x = 0, y = 0;   // kMove
  int button = 0;     // kButton: 0 left, 1 right
  bool down = false;  // kButton, kAlt
  std::string file;   // kShot
  int line = 0;       // the script line it came from
};

struct Script {
  std::optional<double> clock_seconds;  // the clock line, seconds since midnight
  std::vector<ScriptEvent> events;      // in the order they happen
  int64_t end_ms = 0;                   // the last event, and any wait after it
};

// The gap between events when no pace line has set another.
inline constexpr int64_t kDefaultPaceMs = 500;
// How long a click holds its button.
inline constexpr int64_t kClickHoldMs = 50;

// Reads a script. A bad line stops the reading with `error` = "FILE:LINE: message".
std::optional<Script> ParseScript(std::string_view text, const std::string& file_name,
                                  std::string& error);

// Seconds written as a decimal ("1.5", "0.050", "2") in whole milliseconds.
std::optional<int64_t> ParseSecondsMs(std::string_view text);

}  // namespace front
