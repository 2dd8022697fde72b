// The command line of grafmess: options anywhere before "--", everything else the DOS command
// line.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "hw/pc.h"

namespace front {

struct Options {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  bool headless = false;
  std::string script;                   // --script FILE
  std::string screenshot;               // --screenshot FILE
  std::string text_log;                 // --text-log FILE
  std::string dir;                      // --dir DIR ("" = the process's working directory)
  std::optional<double> clock_seconds;  // --clock HH:MM:SS, seconds since midnight
  bool no_mouse = false;
  hw::Adapter adapter = hw::Adapter::kVga;
  std::string record;  // --record FILE
  int scale = 0;       // --scale N (0 = the largest that fits)
  bool fullscreen = false;
  std::string dos_command_line;  // the other arguments, joined by single blanks
};

// Parses the arguments after the program name. On a usage error returns nothing and sets
// `error` to a one-line message.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// "HH:MM:SS" (with ".mmm" when `with_milliseconds` allows it) as seconds since midnight.
std::optional<double> ParseTimeOfDay(const std::string& text, bool with_milliseconds);

std::string UsageText();
std::string VersionText();

inline constexpr int kUsageStatus = 64;

}  // namespace front
