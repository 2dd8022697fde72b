// The command line of grafmess: options anywhere before "--", everything else the DOS command
// line.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "hw/pc.h"

namespace front {

// What --import and the options that belong to it ask for.
struct ImportOptions {
  std::string image;                             // --import IMAGE
  std::optional<std::array<double, 8>> corners;  // --corners X1,Y1,...,X4,Y4
  enum class Corners { kUnsaid, kAuto, kWhole };
  Corners corners_word = Corners::kUnsaid;  // --corners auto|whole
  int chart = 0;                            // --chart N (from 1; 0: the largest)
  int page = 1;                             // --page N (PDF pages count from 1)
  double page_dpi = 150;                    // --page-dpi D
  int colours = 16;                         // --colours 16|2
  bool dither = false;                      // --dither
  std::string output;                       // --output NAME ("" = derived from IMAGE)
  bool force = false;                       // --force
};

struct Options {
  enum class Action { kRun, kHelp, kVersion, kImport };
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
  std::optional<bool> panel;  // --panel on|off (nothing = the window decides by the desktop)
  bool companions = true;     // --no-companions turns HANDBUCH.EXE and INFOBILD.EXE off
  std::string open;           // --open IMAGE, taken by the window as a drop
  ImportOptions import;
  std::string dos_command_line;  // the other arguments, joined by single blanks
};

// Parses the arguments after the program name. On a usage error returns nothing and sets
// `error` to a one-line message.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// "HH:MM:SS" (with ".mmm" when `with_milliseconds` allows it) as seconds since midnight.
std::optional<double> ParseTimeOfDay(const std::string& text, bool with_milliseconds);

// "X1,Y1,...,X4,Y4" as --corners takes it: exactly eight finite decimal numbers.
std::optional<std::array<double, 8>> ParseCorners(const std::string& text);

std::string UsageText();
std::string VersionText();

}  // namespace front
