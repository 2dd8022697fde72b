/*
 * Turns the program's arguments into Options, or into an error message when they cannot be used.
 * One table of options drives both directions: the parser finds a row by name and calls its
 * setter, and the help text is built from the same rows. Setters run in the order of the
 * arguments, and combinations are checked only after the last one, so those checks see the whole
 * command line whatever its order. Arguments that are no options are joined into the DOS command
 * line.
 */
#include "front/command_line.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string_view>

namespace front {
namespace {

// Empty text is refused as well, and so are signs and blanks; the callers rely on this before they
// hand the text to std::stoi, which would throw on "" and accept "-5" or " 5".
bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    // isdigit is undefined for negative values, which a plain char can have for bytes above 127,
    // hence the cast.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The limit itself is excluded: with limit 24, "23" passes and "24" does not. The position must
// lie within the text, or substr throws; ParseTimeOfDay checks the length first.
std::optional<int> TwoDigits(const std::string& text, size_t pos, int limit) {
  const std::string part = text.substr(pos, 2);
  if (part.size() != 2 || !AllDigits(part)) return std::nullopt;
  const int value = std::stoi(part);
  if (value >= limit) return std::nullopt;
  return value;
}

// Both bounds are included. The cap of six characters keeps std::stoi from overflowing, and it
// counts leading zeros: "000001" is 1, while "0000001" is refused.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
  if (!AllDigits(text) || text.size() > 6) return std::nullopt;
  const int value = std::stoi(text);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// An empty value is refused and leaves the field alone, because the checks further down read an
// empty field as an option that was not given.
bool SetText(std::string& field, const std::string& value, std::string_view option,
             std::string& error) {
  if (value.empty()) {
    error = std::string(option) + " needs a file name";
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
  field = *number;
  return true;
}

// What an option does with its value ("" for a flag); false with `error` set refuses it.
using Setter = bool (*)(Options&, std::string_view option, const std::string& value,
                        std::string& error);

// Matters to the help and to the error message that names the import's options; the parser does
// not look at it.
enum class Listed {
  kOwnLine,       // a line of its own in the help
  kWithPrevious,  // beside the option before it ("--help, --version")
  kForImport,     // only in the import's list of the options that belong to it
};

// Every option once: how it is parsed, and how the help shows it.
struct OptionRow {
  std::string_view name;
  // It also steers the parser: a row with a value here consumes the next argument, and a row
  // without one gets "" and consumes nothing.
  std::string_view value;  // what the help calls the value; empty for a flag
  std::string_view help;   // lines after the first are indented as they stand
  Listed listed;
  bool import_takes;  // shown among the import's options, after its own
  Setter set;
};

// The help lists the rows in this order. A kWithPrevious row must directly follow the row whose
// line it shares, since its text is added to the end of the help written so far. The setters
// capture nothing, which is what lets them convert to the plain function pointer Setter.
constexpr OptionRow kOptions[] = {
    {"--headless", "", "no window; play --script, then end", Listed::kOwnLine, false,
     [](Options& o, std::string_view, const std::string&, std::string&) {
       o.headless = true;
       return true;
     }},
    {"--script", "FILE", "input events to play", Listed::kOwnLine, false,
     [](Options& o, std::string_view n, const std::string& v, std::string& e) {
       return SetText(o.script, v, n, e);
     }},
    {"--screenshot", "FILE", "write the screen as PNG when the run ends", Listed::kOwnLine, false,
     [](Options& o, std::string_view n, const std::string& v, std::string& e) {
       return SetText(o.screenshot, v, n, e);
     }},
    {"--text-log", "FILE", "write every text the program draws, one line each", Listed::kOwnLine,
     false,
     [](Options& o, std::string_view n, const std::string& v, std::string& e) {
       return SetText(o.text_log, v, n, e);
     }},
    {"--dir", "DIR", "the folder that is the program's current directory", Listed::kOwnLine, true,
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       if (v.empty()) {
         e = "--dir needs a folder";
         return false;
       }
       o.dir = v;
       return true;
     }},
    {"--clock", "HH:MM:SS", "time of day at which program time starts (default 12:00:00)",
     Listed::kOwnLine, false,
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       // The false refuses a fraction of a second, so "12:00:00.500" is an error here. A refused
       // value also clears the time set by an earlier --clock.
       o.clock_seconds = ParseTimeOfDay(v, false);
       if (!o.clock_seconds) e = "--clock wants HH:MM:SS, not \"" + v + "\"";
       return o.clock_seconds.has_value();
     }},
    {"--no-mouse", "", "run as if no mouse driver were installed", Listed::kOwnLine, false,
     [](Options& o, std::string_view, const std::string&, std::string&) {
       o.no_mouse = true;
       return true;
     }},
    {"--adapter", "NAME",
     "vga (default), vga-mono, ega, ega-mono, cga, hercules,\n"
     "                      hercules-driver, mcga, none",
     Listed::kOwnLine, false,
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       const auto adapter = hw::AdapterFromName(v);
       if (!adapter) {
         e = "unknown adapter \"" + v +
             "\" (vga, vga-mono, ega, ega-mono, cga, hercules, hercules-driver, mcga, none)";
         return false;
       }
       o.adapter = *adapter;
       return true;
     }},
    {"--record", "FILE", "write the session's input as a script", Listed::kOwnLine, false,
     [](Options& o, std::string_view n, const std::string& v, std::string& e) {
       return SetText(o.record, v, n, e);
     }},
    {"--scale", "N", "window scale (default: the largest that fits the desktop)", Listed::kOwnLine,
     false,
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       // The length is tested before std::stoi runs, so a long row of digits cannot overflow it.
       // "08" passes as 8, "016" is too long. Zero is refused, which leaves it free to mean that
       // no scale was given, as CheckCombination reads it.
       if (!AllDigits(v) || v.size() > 2 || std::stoi(v) < 1 || std::stoi(v) > 16) {
         e = "--scale wants a whole number from 1 to 16, not \"" + v + "\"";
         return false;
       }
       o.scale = std::stoi(v);
       return true;
     }},
    {"--fullscreen", "", "", Listed::kOwnLine, false,
     [](Options& o, std::string_view, const std::string&, std::string&) {
       o.fullscreen = true;
       return true;
     }},
    {"--panel", "on|off",
     "the window's panel right of the picture (magnifier, values,\n"
     "                      points); accepted headless, where it changes nothing",
     Listed::kOwnLine, false,
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       if (v != "on" && v != "off") {
         e = "--panel wants on or off, not \"" + v + "\"";
         return false;
       }
       o.panel = v == "on";
       return true;
     }},
    {"--open", "IMAGE", "shows IMAGE in the corner view, as a drop on the window does",
     Listed::kOwnLine, false,
     [](Options& o, std::string_view n, const std::string& v, std::string& e) {
       return SetText(o.open, v, n, e);
     }},
    {"--no-companions", "", "run as if HANDBUCH.EXE and INFOBILD.EXE were missing",
     Listed::kOwnLine, false,
     [](Options& o, std::string_view, const std::string&, std::string&) {
       o.companions = false;
       return true;
     }},
    {"--import", "IMAGE",
     "write IMAGE as a 640x480 picture the program measures, then end:", Listed::kOwnLine, false,
     [](Options& o, std::string_view n, const std::string& v, std::string& e) {
       // There is one action, and the last option to set it wins: "--import A --help" shows the
       // help, "--help --import A" imports.
       o.action = Options::Action::kImport;
       return SetText(o.import.image, v, n, e);
     }},
    {"--corners", "auto|whole|X1,Y1,X2,Y2,X3,Y3,X4,Y4", "", Listed::kForImport, false,
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       // Both fields are cleared first so that a repeated --corners replaces the earlier one
       // entirely. Without this, eight numbers followed by "whole" would leave the numbers and the
       // word set together.
       o.import.corners.reset();
       o.import.corners_word = ImportOptions::Corners::kUnsaid;
       if (v == "auto" || v == "whole") {
         o.import.corners_word =
             v == "auto" ? ImportOptions::Corners::kAuto : ImportOptions::Corners::kWhole;
         return true;
       }
       o.import.corners = ParseCorners(v);
       if (!o.import.corners) {
         e = "--corners wants auto, whole or 8 numbers X1,Y1,X2,Y2,X3,Y3,X4,Y4";
       }
       return o.import.corners.has_value();
     }},
    {"--chart", "N", "", Listed::kForImport, false,
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       // Numbers start at 1 because the combination check takes chart 0 to mean that none was
       // chosen.
       return SetWholeNumber(o.import.chart, v, 1, 999999, "--chart wants a chart number from 1",
                             e);
     }},
    {"--page", "N", "", Listed::kForImport, false,
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       return SetWholeNumber(o.import.page, v, 1, 999999, "--page wants a page number from 1", e);
     }},
    {"--page-dpi", "D", "", Listed::kForImport, false,
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       return SetWholeNumber(o.import.page_dpi, v, 10, 1200,
                             "--page-dpi wants a whole number from 10 to 1200", e);
     }},
    {"--colours", "16|2", "", Listed::kForImport, false,
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       if (v != "16" && v != "2") {
         e = "--colours wants 16 or 2, not \"" + v + "\"";
         return false;
       }
       o.import.colours = std::stoi(v);
       return true;
     }},
    {"--dither", "", "", Listed::kForImport, false,
     [](Options& o, std::string_view, const std::string&, std::string&) {
       o.import.dither = true;
       return true;
     }},
    {"--output", "NAME", "", Listed::kForImport, false,
     [](Options& o, std::string_view n, const std::string& v, std::string& e) {
       return SetText(o.import.output, v, n, e);
     }},
    {"--force", "", "", Listed::kForImport, false,
     [](Options& o, std::string_view, const std::string&, std::string&) {
       o.import.force = true;
       return true;
     }},
    {"--help", "", "", Listed::kOwnLine, false,
     [](Options& o, std::string_view, const std::string&, std::string&) {
       o.action = Options::Action::kHelp;
       return true;
     }},
    {"--version", "", "", Listed::kWithPrevious, false,
     [](Options& o, std::string_view, const std::string&, std::string&) {
       o.action = Options::Action::kVersion;
       return true;
     }},
};

// The name must match in full: abbreviations and the form "--scale=2" find no row and end up as
// unknown options. The pointer leads into the constant table and stays valid.
const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// "--page N", "--dither".
std::string Usage(const OptionRow& row) {
  std::string usage(row.name);
  if (!row.value.empty()) usage += " " + std::string(row.value);
  return usage;
}

constexpr size_t kHelpWidth = 86;
// The second lines in the help of --adapter and --panel carry their own blanks up to this column,
// so they must change along with it.
constexpr size_t kHelpColumn = 22;

// "  --script FILE       input events to play\n": the help starts in its column, or one blank
// after a longer name.
std::string HelpLine(const OptionRow& row) {
  std::string line = "  " + Usage(row);
  if (!row.help.empty()) {
    // "  --script FILE" has 15 characters and is padded to 22. The maximum keeps resize from
    // cutting off a usage of 22 or more characters and leaves one blank after it.
    line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
    line += row.help;
  }
  return line + "\n";
}

// The import's own options and then the others it takes, each in brackets, as many to an
// indented line as the help's width holds.
std::string ImportOptionLines() {
  std::vector<std::string> brackets;
  // Two passes over the table put the import's own options first; --dir, which stands before them
  // in the table, therefore comes last.
  for (const bool own : {true, false}) {
    for (const OptionRow& row : kOptions) {
      if (own ? row.listed == Listed::kForImport : row.import_takes) {
        brackets.push_back("[" + Usage(row) + "]");
      }
    }
  }
  std::string text, line = "   ";
  for (const std::string& bracket : brackets) {
    // The 1 is the blank before the bracket. After --corners, --chart and --page the line is 73
    // characters long; the 14 of "[--page-dpi D]" and the blank would make 88, so a new line
    // begins there.
    if (line.size() + 1 + bracket.size() > kHelpWidth) {
      text += line + "\n";
      line = "   ";
    }
    line += " " + bracket;
  }
  return text + line + "\n";
}

// The names of the options that belong to the import, as a list in a sentence.
std::string ImportOptionNames() {
  std::vector<std::string_view> names;
  for (const OptionRow& row : kOptions) {
    if (row.listed == Listed::kForImport) names.push_back(row.name);
  }
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // The last name is joined with "and" and those between with commas: A, B and C give "A, B and
    // C".
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// Compares with a freshly built ImportOptions, so a new import option must be added here too or it
// passes unnoticed without --import. A value equal to its default counts as not given.
bool HasImportDetails(const Options& options) {
  const ImportOptions defaults;
  const ImportOptions& given = options.import;
  return given.corners || given.corners_word != defaults.corners_word ||
         given.chart != defaults.chart || given.page != defaults.page ||
         given.page_dpi != defaults.page_dpi || given.colours != defaults.colours || given.dither ||
         !given.output.empty() || given.force;
}

// An import writes one picture and ends: the options of a program run make no sense with it.
bool CheckImportCombination(const Options& options, std::string& error) {
  if (options.action != Options::Action::kImport) {
    // Without --import the import's options are refused rather than ignored. The branches exclude
    // one another, so only the first conflict found is reported.
    if (HasImportDetails(options)) error = ImportOptionNames() + " need --import";
  } else if (options.import.chart != 0 &&
             (options.import.corners ||
              options.import.corners_word == ImportOptions::Corners::kWhole)) {
    // "--corners auto" may stand beside --chart, since only explicit numbers and "whole" are
    // tested for.
    error = "--chart picks one of the chart frames found: leave out --corners, or say auto";
  } else if (options.headless || !options.script.empty() || !options.screenshot.empty() ||
             !options.text_log.empty() || !options.record.empty() || !options.open.empty()) {
    error =
        "--import runs no program: leave out --headless, --script, --screenshot, "
        "--text-log, --record and --open";
  }
  // The verdict is read from the message itself, so the string must be empty on entry: text left
  // in it from before would refuse a correct command line.
  return error.empty();
}

// The combinations that cannot work together.
bool CheckCombination(const Options& options, std::string& error) {
  // The branch is empty on purpose: the import check has already set the message, and the tests
  // below must not replace it.
  if (!CheckImportCombination(options, error)) {
  } else if (!options.script.empty() && !options.headless) {
    error = "--script needs --headless";
  } else if (!options.record.empty() && options.headless) {
    error = "--record needs the window (leave out --headless)";
  } else if (options.clock_seconds && !options.headless && options.record.empty()) {
    // The time is an optional, so "--clock 00:00:00" counts as given although its value is 0.
    error = "--clock works with --headless or with --record";
  } else if (options.headless && (options.scale != 0 || options.fullscreen)) {
    // When both options are given, the message names --fullscreen only.
    error = options.fullscreen ? "--fullscreen needs the window" : "--scale needs the window";
  } else if (options.headless && !options.open.empty()) {
    error = "--open needs the window (leave out --headless)";
  }
  return error.empty();
}

}  // namespace

// Takes exactly eight finite numbers separated by commas, in the order X1,Y1 to X4,Y4. Their range
// and the shape they form are not checked here.
std::optional<std::array<double, 8>> ParseCorners(const std::string& text) {
  std::array<double, 8> corners{};
  std::istringstream in(text);
  std::string part;
  size_t count = 0;
  while (std::getline(in, part, ',')) {
    // Testing the count before the write keeps a ninth number from going past the end of the
    // array. The empty part refuses input such as "1,,2".
    if (count == corners.size() || part.empty()) return std::nullopt;
    size_t used = 0;
    try {
      // stod reads as far as it can and reports the length in used, so "12px" gives 12 with 2 of 4
      // characters used and is refused below. It skips leading blanks, so "1, 2" is fine, and it
      // accepts "nan" and "inf", which the isfinite test turns away.
      corners[count] = std::stod(part, &used);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    if (used != part.size() || !std::isfinite(corners[count])) return std::nullopt;
    ++count;
  }
  // getline yields no empty part after a final comma, so "1,2,3,4,5,6,7,8," would count as eight
  // numbers; the last character has to be tested for it. With empty text the count is 0, and the
  // test ends before back() is called, which needs at least one character.
  if (count != corners.size() || text.back() == ',') return std::nullopt;
  return corners;
}

// Gives the seconds since midnight for HH:MM:SS, or for HH:MM:SS.mmm where the caller allows it.
// Both forms have a fixed length, 8 or 12 characters, so "9:05:00" is refused.
std::optional<double> ParseTimeOfDay(const std::string& text, bool with_milliseconds) {
  const bool has_fraction = text.size() > 8;
  // The length comes first in this test because the two colons are read by index.
  if (text.size() < 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  if (has_fraction &&
      (!with_milliseconds || text[8] != '.' || text.size() != 12 || !AllDigits(text.substr(9))))
    return std::nullopt;
  const auto hours = TwoDigits(text, 0, 24);
  const auto minutes = TwoDigits(text, 3, 60);
  const auto seconds = TwoDigits(text, 6, 60);
  if (!hours || !minutes || !seconds) return std::nullopt;
  // Exactly three digits are certain at this point, so they can be read as thousandths:
  // "12:00:00.250" gives 43200 + 0.25.
  const int milliseconds = has_fraction ? std::stoi(text.substr(9)) : 0;
  return (*hours * 3600 + *minutes * 60 + *seconds) + milliseconds / 1000.0;
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options options;
  std::vector<std::string> dos_words;
  bool options_end = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only a leading "--" marks an option. "/B" and "-x" go to the DOS command line, and so does
    // everything after a lone "--", including a second "--".
    if (options_end || arg.rfind("--", 0) != 0) {
      dos_words.push_back(arg);
    } else if (arg == "--") {
      options_end = true;
    } else if (const OptionRow* row = FindOption(arg); row != nullptr) {
      // A desktop entry started without a file leaves its --open bare at the end: nothing to open.
      if (row->name == "--open" && i + 1 == args.size()) break;
      if (!row->value.empty() && i + 1 == args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like: "--script --headless" sets the script's
      // name to "--headless" and does not switch the window off.
      const std::string value = row->value.empty() ? std::string() : args[++i];
      if (!row->set(options, row->name, value, error)) return std::nullopt;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  // Help and version skip the combination check, so they work beside options that do not go
  // together. An unknown option or a refused value still ends in an error, even after --help.
  if (options.action == Options::Action::kHelp || options.action == Options::Action::kVersion)
    return options;
  if (!CheckCombination(options, error)) return std::nullopt;
  for (size_t i = 0; i < dos_words.size(); ++i) {
    // One blank joins the words, and blanks inside a word are kept, so the arguments "A B" and "C"
    // can no longer be told apart from three words.
    if (i > 0) options.dos_command_line += ' ';
    options.dos_command_line += dos_words[i];
  }
  return options;
}

// Walks the option table once. Options of the import get no line of their own; they are listed in
// brackets right below --import.
std::string UsageText() {
  std::string text = "usage: grafmess [options] [DOS command line ...]\n";
  for (const OptionRow& row : kOptions) {
    if (row.listed == Listed::kWithPrevious) {
      // The text ends in a line feed here, so inserting one character before its end puts ",
      // --version" on the line of --help.
      text.insert(text.size() - 1, ", " + Usage(row));
    } else if (row.listed == Listed::kOwnLine) {
      text += HelpLine(row);
    }
    if (row.name == "--import") text += ImportOptionLines();
  }
  return text +
         "Options may stand anywhere before \"--\"; the other arguments form the DOS command\n"
         "line (\"/B\" selects the monochrome colour set).\n";
}

std::string VersionText() {
  return "grafmess 1.0\n";
}

}  // namespace front
