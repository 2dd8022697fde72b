/*
 * Turns the argument list into an Options value or a one-line error. ParseCommandLine walks the
 * arguments once: SetFlag takes the options without a value, the table in ValueOptions those with
 * one, and the rest become the DOS command line. The setters write straight into the Options being
 * built, and the first failure ends the parse. Combinations are checked after the walk, so those
 * checks do not depend on where an option stood.
 */
#include "front/command_line.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace front {
namespace {

// Guards the std::stoi calls, which would otherwise accept signs, leading blanks and trailing
// text; "+5", " 5" and "5x" all fail here, and so does an empty text.
bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    // The cast is needed because std::isdigit is undefined for negative char values, which bytes
    // above 127 can be.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The limit is exclusive: with limit 24, "23" gives 23 and "24" gives nothing. The position must
// not lie beyond the end of the text, or substr throws; ParseTimeOfDay checks the length first.
std::optional<int> TwoDigits(const std::string& text, size_t pos, int limit) {
  const std::string part = text.substr(pos, 2);
  if (part.size() != 2 || !AllDigits(part)) return std::nullopt;
  const int value = std::stoi(part);
  if (value >= limit) return std::nullopt;
  return value;
}

// "X1,Y1,...,X4,Y4": exactly eight finite decimal numbers.
std::optional<std::array<double, 8>> ParseCorners(const std::string& text) {
  std::array<double, 8> corners{};
  std::istringstream in(text);
  std::string part;
  size_t count = 0;
  while (std::getline(in, part, ',')) {
    // The count is tested before the array is written, so a ninth number is refused instead of
    // landing past the end. The empty test catches doubled commas as in "1,,2".
    if (count == corners.size() || part.empty()) return std::nullopt;
    size_t used = 0;
    try {
      // std::stod throws on text that is no number and on values out of range, and stops quietly
      // at the first character it cannot use. For "12abc" it returns 12 with used = 2, which the
      // length comparison below refuses; "inf" and "nan" parse but are not finite.
      corners[count] = std::stod(part, &used);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    if (used != part.size() || !std::isfinite(corners[count])) return std::nullopt;
    ++count;
  }
  // getline delivers no empty part after a final comma, so eight numbers followed by a comma would
  // count as eight without the second test. An empty text has count 0 and never reaches back().
  if (count != corners.size() || text.back() == ',') return std::nullopt;
  return corners;
}

std::optional<int> WholeNumber(const std::string& text, int low, int high) {
  // Six digits at most keep std::stoi within int, the largest value being 999999. Leading zeros
  // count towards the six.
  if (!AllDigits(text) || text.size() > 6) return std::nullopt;
  const int value = std::stoi(text);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Options that take a value, and where the value goes.
using Setter = std::function<bool(Options&, const std::string&, std::string&)>;

bool SetText(std::string& field, const std::string& value, const std::string& option,
             std::string& error) {
  if (value.empty()) {
    error = option + " needs a file name";
    return false;
  }
  field = value;
  return true;
}

// A whole number within [low, high] into a field; a failed parse ends the command line, so
// the field is left as it was.
template <typename Field>
bool SetWholeNumber(Field& field, const std::string& value, int low, int high,
                    const std::string& wanted, std::string& error) {
  const auto number = WholeNumber(value, low, high);
  if (!number) {
    error = wanted + ", not \"" + value + "\"";
    return false;
  }
  // The parsed int is converted to the type of the field; page_dpi, for one, is a double.
  field = *number;
  return true;
}

// Maps each option that takes a value to the function that stores it. A setter returns false only
// with the error text set, since ParseCommandLine passes that text on as it is. The map is built
// on the first call and kept.
const std::map<std::string, Setter>& ValueOptions() {
  static const std::map<std::string, Setter> options{
      {"--script", [](Options& o, const std::string& v,
                      std::string& e) { return SetText(o.script, v, "--script", e); }},
      {"--screenshot", [](Options& o, const std::string& v,
                          std::string& e) { return SetText(o.screenshot, v, "--screenshot", e); }},
      {"--text-log", [](Options& o, const std::string& v,
                        std::string& e) { return SetText(o.text_log, v, "--text-log", e); }},
      {"--record", [](Options& o, const std::string& v,
                      std::string& e) { return SetText(o.record, v, "--record", e); }},
      {"--dir",
       [](Options& o, const std::string& v, std::string& e) {
         if (v.empty()) {
           e = "--dir needs a folder";
           return false;
         }
         o.dir = v;
         return true;
       }},
      {"--clock",
       [](Options& o, const std::string& v, std::string& e) {
         // No fraction is allowed here, so "12:00:00.500" is refused.
         o.clock_seconds = ParseTimeOfDay(v, false);
         if (!o.clock_seconds) e = "--clock wants HH:MM:SS, not \"" + v + "\"";
         return o.clock_seconds.has_value();
       }},
      {"--adapter",
       [](Options& o, const std::string& v, std::string& e) {
         const auto adapter = hw::AdapterFromName(v);
         if (!adapter) {
           e = "unknown adapter \"" + v +
               "\" (vga, vga-mono, ega, ega-mono, cga, hercules, hercules-driver, mcga, none)";
           return false;
         }
         o.adapter = *adapter;
         return true;
       }},
      {"--scale",
       [](Options& o, const std::string& v, std::string& e) {
         // The length test comes before std::stoi, which therefore sees one or two digits. Zero is
         // refused because a scale of 0 in Options stands for no scale given.
         if (!AllDigits(v) || v.size() > 2 || std::stoi(v) < 1 || std::stoi(v) > 16) {
           e = "--scale wants a whole number from 1 to 16, not \"" + v + "\"";
           return false;
         }
         o.scale = std::stoi(v);
         return true;
       }},
      {"--panel",
       [](Options& o, const std::string& v, std::string& e) {
         if (v != "on" && v != "off") {
           e = "--panel wants on or off, not \"" + v + "\"";
           return false;
         }
         // Either word gives the optional a value, which keeps "off" distinct from an option not
         // given.
         o.panel = v == "on";
         return true;
       }},
      {"--import",
       [](Options& o, const std::string& v, std::string& e) {
         // --import, --help and --version share this field, so the last of them on the command
         // line decides the action.
         o.action = Options::Action::kImport;
         return SetText(o.import.image, v, "--import", e);
       }},
      {"--corners",
       [](Options& o, const std::string& v, std::string& e) {
         o.import.corners = ParseCorners(v);
         if (!o.import.corners) e = "--corners wants 8 numbers X1,Y1,X2,Y2,X3,Y3,X4,Y4";
         return o.import.corners.has_value();
       }},
      {"--page",
       [](Options& o, const std::string& v, std::string& e) {
         return SetWholeNumber(o.import.page, v, 1, 999999, "--page wants a page number from 1", e);
       }},
      {"--page-dpi",
       [](Options& o, const std::string& v, std::string& e) {
         return SetWholeNumber(o.import.page_dpi, v, 10, 1200,
                               "--page-dpi wants a whole number from 10 to 1200", e);
       }},
      {"--colours",
       [](Options& o, const std::string& v, std::string& e) {
         if (v != "16" && v != "2") {
           e = "--colours wants 16 or 2, not \"" + v + "\"";
           return false;
         }
         // The text was compared as a whole, so only "16" or "2" arrives here; "016" has been
         // refused.
         o.import.colours = std::stoi(v);
         return true;
       }},
      {"--output", [](Options& o, const std::string& v,
                      std::string& e) { return SetText(o.import.output, v, "--output", e); }},
  };
  return options;
}

// Returns false for an argument it does not know, without touching the options or an error text,
// so that the caller can go on to look it up in ValueOptions.
bool SetFlag(Options& options, const std::string& arg) {
  if (arg == "--headless") {
    options.headless = true;
  } else if (arg == "--no-mouse") {
    options.no_mouse = true;
  } else if (arg == "--fullscreen") {
    options.fullscreen = true;
  } else if (arg == "--no-companions") {
    options.companions = false;
  } else if (arg == "--dither") {
    options.import.dither = true;
  } else if (arg == "--force") {
    options.import.force = true;
  } else if (arg == "--help") {
    options.action = Options::Action::kHelp;
  } else if (arg == "--version") {
    options.action = Options::Action::kVersion;
  } else {
    return false;
  }
  return true;
}

bool HasImportDetails(const Options& options) {
  // A fresh ImportOptions supplies the defaults to compare with, so a default changed in the
  // header needs no change here. The image is left out, as --import itself sets it.
  const ImportOptions defaults;
  const ImportOptions& given = options.import;
  return given.corners || given.page != defaults.page || given.page_dpi != defaults.page_dpi ||
         given.colours != defaults.colours || given.dither || !given.output.empty() || given.force;
}

// An import writes one picture and ends: the options of a program run make no sense with it.
bool CheckImportCombination(const Options& options, std::string& error) {
  if (options.action != Options::Action::kImport) {
    if (HasImportDetails(options))
      error =
          "--corners, --page, --page-dpi, --colours, "
          "--dither, --output and --force need --import";
  } else if (options.headless || !options.script.empty() || !options.screenshot.empty() ||
             !options.text_log.empty() || !options.record.empty()) {
    error =
        "--import runs no program: leave out --headless, --script, --screenshot, "
        "--text-log and --record";
  }
  // The result is read from the error text, here and in CheckCombination. The text must therefore
  // be empty on entry, which makes an empty error string a precondition of ParseCommandLine.
  return error.empty();
}

// The combinations that cannot work together.
bool CheckCombination(const Options& options, std::string& error) {
  // The empty branch keeps the message already set and skips the other checks, so one error is
  // reported at a time. An import without conflicts still goes through the checks below: --import
  // with --clock ends at the --clock message.
  if (!CheckImportCombination(options, error)) {
  } else if (!options.script.empty() && !options.headless) {
    error = "--script needs --headless";
  } else if (!options.record.empty() && options.headless) {
    error = "--record needs the window (leave out --headless)";
  } else if (options.clock_seconds && !options.headless && options.record.empty()) {
    error = "--clock works with --headless or with --record";
  } else if (options.headless && (options.scale != 0 || options.fullscreen)) {
    // When both were given, the message names --fullscreen.
    error = options.fullscreen ? "--fullscreen needs the window" : "--scale needs the window";
  }
  return error.empty();
}

}  // namespace

std::optional<double> ParseTimeOfDay(const std::string& text, bool with_milliseconds) {
  const bool has_fraction = text.size() > 8;
  // The length is tested first, so the two index accesses stay inside the text.
  if (text.size() < 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  // A text longer than eight characters must be exactly twelve: a dot at position 8 and three
  // digits after it. "12:00:00.5" is refused.
  if (has_fraction &&
      (!with_milliseconds || text[8] != '.' || text.size() != 12 || !AllDigits(text.substr(9))))
    return std::nullopt;
  const auto hours = TwoDigits(text, 0, 24);
  const auto minutes = TwoDigits(text, 3, 60);
  const auto seconds = TwoDigits(text, 6, 60);
  if (!hours || !minutes || !seconds) return std::nullopt;
  const int milliseconds = has_fraction ? std::stoi(text.substr(9)) : 0;
  // With milliseconds allowed, "01:02:03.250" gives 3600 + 120 + 3 + 0.25 = 3723.25.
  return (*hours * 3600 + *minutes * 60 + *seconds) + milliseconds / 1000.0;
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options options;
  std::vector<std::string> dos_words;
  bool options_end = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Words with a single dash or a slash, such as "/B", count as DOS words. After a bare "--"
    // everything does, even text that looks like an option.
    if (options_end || arg.rfind("--", 0) != 0) {
      dos_words.push_back(arg);
    } else if (arg == "--") {
      options_end = true;
    } else if (SetFlag(options, arg)) {
    } else if (const auto it = ValueOptions().find(arg); it != ValueOptions().end()) {
      // The value is the next argument whatever it looks like, so "--script --headless" takes
      // "--headless" as the file name. The increment below keeps the loop from reading the value
      // again as an argument.
      if (i + 1 == args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      if (!it->second(options, args[++i], error)) return std::nullopt;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  // Returned before the combination checks, so --help still works beside options that do not go
  // together. An unknown option or a bad value has already ended the parse by then, and the DOS
  // command line stays empty.
  if (options.action == Options::Action::kHelp || options.action == Options::Action::kVersion)
    return options;
  if (!CheckCombination(options, error)) return std::nullopt;
  for (size_t i = 0; i < dos_words.size(); ++i) {
    // The bounds between arguments are lost in the joined text: "a b" and "c" give "a b c".
    if (i > 0) options.dos_command_line += ' ';
    options.dos_command_line += dos_words[i];
  }
  return options;
}

// This text is separate from the option tables, so a new or changed option must be entered here by
// hand as well as in SetFlag or ValueOptions.
std::string UsageText() {
  return "usage: grafmess [options] [DOS command line ...]\n"
         "  --headless          no window; play --script, then end\n"
         "  --script FILE       input events to play\n"
         "  --screenshot FILE   write the screen as PNG when the run ends\n"
         "  --text-log FILE     write every text the program draws, one line each\n"
         "  --dir DIR           the folder that is the program's current directory\n"
         "  --clock HH:MM:SS    time of day at which program time starts (default 12:00:00)\n"
         "  --no-mouse          run as if no mouse driver were installed\n"
         "  --adapter NAME      vga (default), vga-mono, ega, ega-mono, cga, hercules,\n"
         "                      hercules-driver, mcga, none\n"
         "  --record FILE       write the session's input as a script\n"
         "  --scale N           window scale (default: the largest that fits the desktop)\n"
         "  --fullscreen\n"
         "  --panel on|off      the window's panel right of the picture (magnifier, values,\n"
         "                      points); accepted headless, where it changes nothing\n"
         "  --no-companions     run as if HANDBUCH.EXE and INFOBILD.EXE were missing\n"
         "  --import IMAGE      write IMAGE as a 640x480 picture the program measures, then end:\n"
         "    [--corners X1,Y1,X2,Y2,X3,Y3,X4,Y4] [--page N] [--page-dpi D] [--colours 16|2]\n"
         "    [--dither] [--output NAME] [--force] [--dir DIR]\n"
         "  --help, --version\n"
         "Options may stand anywhere before \"--\"; the other arguments form the DOS command\n"
         "line (\"/B\" selects the monochrome colour set).\n";
}

std::string VersionText() {
  return "grafmess 1.0\n";
}

}  // namespace front
