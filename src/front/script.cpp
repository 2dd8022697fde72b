/*
 * Parses a script into a list of events with fixed times, which a host can then deliver without
 * knowing the commands. ParseScript cuts the text into lines and gives them in order to a Reader,
 * whose Statement picks the handler for the command. Handlers return an empty string or a message,
 * and the first message ends the parse. Add moves the time on for each event; click releases are
 * kept apart until Finish merges them in, so Finish must follow the last line.
 */
#include "front/script.h"

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "front/command_line.h"
#include "hw/cp437.h"
#include "hw/host_file_read.h"

namespace front {
namespace {

// The highest coordinates of a 640 by 480 screen.
constexpr int kMaxX = 639, kMaxY = 479;
constexpr size_t kMostFileNameBytes = 4096;  // the host's longest path

std::vector<std::string> Words(std::string_view text) {
  // Splits at any run of white space, so doubled blanks between arguments do no harm.
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::optional<int16_t> Coordinate(const std::string& text, int max) {
  // Four characters at most keep std::stoi from overflowing and the result within int16_t. Signs
  // fail the digit test, and leading zeros pass: "0639" is 639, "00639" is refused.
  if (text.empty() || text.size() > 4) return std::nullopt;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  const int value = std::stoi(text);
  if (value > max) return std::nullopt;
  return static_cast<int16_t>(value);
}

std::optional<uint8_t> Button(const std::string& text) {
  if (text == "left") return 0;
  if (text == "right") return 1;
  return std::nullopt;
}

// Turns the lines into events; the timing of each event is kept here.
class Reader {
 public:
  explicit Reader(Script& script) : script_(script) {}

  // "" when the line was read, else the message.
  std::string Line(std::string_view line, int64_t number);
  // Call once, after the last line was read; until then the script has neither its end time nor
  // the releases of its clicks.
  void Finish();

 private:
  std::string Statement(std::string_view line);
  std::string Key(std::string_view name);
  std::string Type(std::string_view text);
  std::string Move(const std::vector<std::string>& args);
  std::string Click(const std::vector<std::string>& args);
  std::string PressOrRelease(const std::vector<std::string>& args, bool down);
  std::string Alt(const std::vector<std::string>& args);
  std::string Seconds(const std::vector<std::string>& args, int64_t& target, bool add);
  std::string Clock(const std::vector<std::string>& args);
  std::string Shot(std::string_view file);
  std::string Import(std::string_view rest);
  std::string Trace(const std::vector<std::string>& args);

  // The next event's time; the one after follows a pace later.
  ScriptEvent& Add(ScriptEvent::Kind kind);
  // Further parts of the same event (a click's move and press) share its time.
  ScriptEvent& AddAtSameTime(ScriptEvent::Kind kind);

  // The script belongs to the caller and must outlive the reader.
  Script& script_;
  // The line being read, stamped on each event it makes.
  int64_t line_ = 0;
  // Blank lines and comments do not set this, so they may stand before clock.
  bool any_statement_ = false;
  // The time of the latest event, in milliseconds since the start. It never goes back, which the
  // merge in Finish relies on.
  int64_t last_ms_ = 0;
  int64_t pace_ms_ = kDefaultPaceMs;
  // Waits read since the latest event; the next event uses them up.
  int64_t wait_ms_ = 0;
  bool alt_from_key_ = false;       // an Alt+X holds Alt until the next event
  std::vector<ScriptEvent> later_;  // click releases, merged by time at the end
};

ScriptEvent& Reader::Add(ScriptEvent::Kind kind) {
  // With the last event at 1000 ms, a pace of 100 and "wait 0.5" in between, the next comes at
  // 1600 ms. The first event of a script also comes a pace after the start, not at 0.
  last_ms_ += pace_ms_ + wait_ms_;
  wait_ms_ = 0;
  if (alt_from_key_) {
    // Alt goes up at the time of the new event but ahead of it in the list, so the event already
    // finds it released.
    alt_from_key_ = false;
    ScriptEvent& up = AddAtSameTime(ScriptEvent::Kind::kAlt);
    up.down = false;
  }
  return AddAtSameTime(kind);
}

ScriptEvent& Reader::AddAtSameTime(ScriptEvent::Kind kind) {
  // The reference holds until another event is added, since the vector may then move; fill in one
  // event before adding the next.
  ScriptEvent& event = script_.events.emplace_back();
  event.kind = kind;
  event.time_ms = last_ms_;
  event.line = line_;
  return event;
}

std::string Reader::Line(std::string_view line, int64_t number) {
  line_ = number;
  std::string message = Statement(line);
  // Each step is bounded, so the sum cannot overflow before this check stops it.
  if (message.empty() && last_ms_ + wait_ms_ > kMostScriptMs)
    message = "the script asks for more than 30 days of program time";
  return message;
}

std::string Reader::Statement(std::string_view line) {
  // Blanks in front are allowed, but behind the command just a space ends it: a tab there becomes
  // part of the word and makes it unknown.
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line[start] == '#') return "";
  line.remove_prefix(start);
  const size_t end = line.find(' ');
  const std::string_view command = line.substr(0, end);
  // The text after the command and its one blank, as written.
  const std::string_view rest = end == std::string_view::npos ? "" : line.substr(end + 1);
  const std::vector<std::string> args = Words(rest);
  // Read before the flag is set, so that clock can tell whether it is the first statement.
  const bool first = !any_statement_;
  any_statement_ = true;
  if (command == "clock") return first ? Clock(args) : "clock must be the first line";
  if (command == "key") return Key(rest);
  if (command == "type") return Type(rest);
  if (command == "move") return Move(args);
  if (command == "click") return Click(args);
  if (command == "press") return PressOrRelease(args, true);
  if (command == "release") return PressOrRelease(args, false);
  if (command == "alt") return Alt(args);
  if (command == "wait") return Seconds(args, wait_ms_, true);
  if (command == "pace") return Seconds(args, pace_ms_, false);
  if (command == "shot") return Shot(rest);
  if (command == "import") return Import(rest);
  if (command == "trace") return Trace(args);
  return "unknown command \"" + Excerpt(command) + "\"";
}

std::string Reader::Key(std::string_view name) {
  // "key " followed by blanks only is the space bar; otherwise blanks around the name go.
  if (!name.empty() && name.find_first_not_of(' ') == std::string_view::npos) {
    name = " ";
  } else {
    const size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "key needs a key name";
    name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
  }
  const auto key = KeyFromName(name);
  if (!key) return "no key named \"" + Excerpt(name) + "\"";
  Add(ScriptEvent::Kind::kKey).key = *key;
  // Set after Add, which releases the hold of an earlier Alt+X and clears this flag; set before,
  // Add would release Alt ahead of its own key.
  alt_from_key_ = key->alt;
  return "";
}

std::string Reader::Type(std::string_view text) {
  if (text.empty()) return "type needs a text";
  std::vector<BiosKey> keys;
  // NextUtf8 moves pos past one character, so at and pos enclose the bytes to quote in the
  // message. 0xFFFD stands for broken UTF-8 and is refused like a character that no key types.
  for (size_t pos = 0; pos < text.size();) {
    const size_t at = pos;
    const char32_t c = hw::NextUtf8(text, pos);
    const auto key = c == 0xFFFD ? std::nullopt : KeyFromCharacter(c);
    if (!key) return "no key types \"" + Excerpt(text.substr(at, pos - at)) + "\"";
    keys.push_back(*key);
  }
  // Each character is an event of its own: at a pace of 0.1 "abc" takes 300 ms, and a wait before
  // the line delays just the first.
  for (const BiosKey& key : keys) Add(ScriptEvent::Kind::kKey).key = key;
  return "";
}

std::string Reader::Move(const std::vector<std::string>& args) {
  if (args.size() != 2) return "move wants X Y";
  const auto x = Coordinate(args[0], kMaxX);
  const auto y = Coordinate(args[1], kMaxY);
  if (!x || !y) return "move wants X from 0 to 639 and Y from 0 to 479";
  ScriptEvent& event = Add(ScriptEvent::Kind::kMove);
  event.x = *x;
  event.y = *y;
  return "";
}

std::string Reader::Click(const std::vector<std::string>& args) {
  std::vector<std::string> rest = args;
  uint8_t button = 0;
  // The button may be left out and is then the left one: "click 10 20" has two words, neither of
  // them a button, and both are read as the position.
  if (!rest.empty() && Button(rest[0])) {
    button = *Button(rest[0]);
    rest.erase(rest.begin());
  }
  std::optional<int16_t> x, y;
  if (rest.size() == 2) {
    x = Coordinate(rest[0], kMaxX);
    y = Coordinate(rest[1], kMaxY);
    if (!x || !y) return "click wants X from 0 to 639 and Y from 0 to 479";
  } else if (!rest.empty()) {
    return "click wants [left|right] [X Y]";
  }
  // Without a position there is no move, and the click lands where the pointer is.
  if (x) {
    ScriptEvent& move = Add(ScriptEvent::Kind::kMove);
    move.x = *x;
    move.y = *y;
  }
  // After a move the press must not go through Add, which would put it a pace later than the move.
  ScriptEvent& press =
      x ? AddAtSameTime(ScriptEvent::Kind::kButton) : Add(ScriptEvent::Kind::kButton);
  press.button = button;
  press.down = true;
  // The copy takes over button and line. last_ms_ stays at the press, so at a short pace the next
  // events can fall before this release; that is why releases wait in later_ for the merge.
  ScriptEvent release = press;
  release.down = false;
  release.time_ms += kClickHoldMs;
  later_.push_back(release);
  return "";
}

std::string Reader::PressOrRelease(const std::vector<std::string>& args, bool down) {
  const char* usage = down ? "press wants left or right" : "release wants left or right";
  if (args.size() != 1 || !Button(args[0])) return usage;
  ScriptEvent& event = Add(ScriptEvent::Kind::kButton);
  event.button = *Button(args[0]);
  event.down = down;
  return "";
}

std::string Reader::Alt(const std::vector<std::string>& args) {
  if (args.size() != 1 || (args[0] != "down" && args[0] != "up")) return "alt wants down or up";
  Add(ScriptEvent::Kind::kAlt).down = args[0] == "down";
  return "";
}

std::string Reader::Seconds(const std::vector<std::string>& args, int64_t& target, bool add) {
  const char* name = add ? "wait" : "pace";
  const auto ms = args.size() == 1 ? ParseSecondsMs(args[0]) : std::nullopt;
  if (!ms) return std::string(name) + " wants seconds, for instance 0.5";
  if (*ms > kMostStepMs) return std::string(name) + " may ask for at most a day (86400 s)";
  // Waits add up, a pace replaces the one before: "wait 1" twice delays the next event by 2000 ms,
  // while "pace 1" twice is still 1000 ms. The limit of a day holds for each line, not for the sum
  // of waits.
  target = add ? target + *ms : *ms;
  return "";
}

std::string Reader::Clock(const std::vector<std::string>& args) {
  // A failed parse leaves the clock empty, and the next line reads that as the error.
  script_.clock_seconds = args.size() == 1 ? ParseTimeOfDay(args[0], true) : std::nullopt;
  return script_.clock_seconds ? "" : "clock wants HH:MM:SS or HH:MM:SS.mmm";
}

// The text without the blanks and tabs around it.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The name appears in the message when its file cannot be written or read.
bool FitsMessages(std::string_view file) {
  // A text has no more characters than bytes, so Excerpt does not shorten it here; it differs from
  // the name just when a control character or broken UTF-8 was replaced.
  return file.size() <= kMostFileNameBytes && Excerpt(file, file.size()) == file;
}

std::string Reader::Shot(std::string_view file) {
  file = Trimmed(file);
  if (file.empty()) return "shot needs a file name";
  if (!FitsMessages(file)) return "shot wants a file name of at most 4096 printable characters";
  // The size before the name is appended is the index the name will have.
  Add(ScriptEvent::Kind::kShot).shot = static_cast<uint32_t>(script_.shot_files.size());
  script_.shot_files.emplace_back(file);
  return "";
}

std::string Reader::Import(std::string_view rest) {
  std::string_view file = Trimmed(rest);
  if (file.empty()) return "import needs a file name";
  // A last word that says corners is theirs; any other belongs to the name.
  ScriptImport import;
  // "my chart.png auto" gives the file "my chart.png" with corners; in "my chart.png" the last
  // word is no corner choice, and the whole is the name. A single word is a name even if it reads
  // "auto".
  const size_t blank = file.find_last_of(" \t");
  if (blank != std::string_view::npos) {
    const std::string last(file.substr(blank + 1));
    if (const auto corners = ParseCornerChoice(last)) {
      import.corners = *corners;
      file = Trimmed(file.substr(0, blank));
    } else if (last.find(',') != std::string::npos) {
      return "import wants corners as 8 numbers X1,Y1,X2,Y2,X3,Y3,X4,Y4, auto or whole";
    }
  }
  if (!FitsMessages(file)) return "import wants a file name of at most 4096 printable characters";
  import.file = file;
  // As with shots, the event's shot field holds an index, here into imports.
  Add(ScriptEvent::Kind::kImport).shot = static_cast<uint32_t>(script_.imports.size());
  script_.imports.push_back(std::move(import));
  return "";
}

std::string Reader::Trace(const std::vector<std::string>& args) {
  const char* usage = "trace wants X from 0 to 639, Y from 0 to 479 and a STEP from 1 to 100";
  if (args.size() != 2 && args.size() != 3) return usage;
  const auto x = Coordinate(args[0], kMaxX);
  const auto y = Coordinate(args[1], kMaxY);
  const auto step =
      args.size() == 3 ? Coordinate(args[2], kMostTraceStepPx) : std::optional<int16_t>(int16_t{5});
  // Coordinate lets 0 through, so the lower bound of the step is tested here.
  if (!x || !y || !step || *step < 1) return usage;
  Add(ScriptEvent::Kind::kTrace).shot = static_cast<uint32_t>(script_.traces.size());
  // The pace is stored as it is now; a pace line further down does not change this trace.
  script_.traces.push_back({*x, *y, *step, pace_ms_});
  return "";
}

void Reader::Finish() {
  // Waits after the last event have no event to delay, so they count towards the end.
  script_.end_ms = last_ms_ + wait_ms_;
  // Both lists are in time order already; a merge keeps the order of equal times as written and
  // needs no copy of the (possibly millions of) events.
  std::vector<ScriptEvent>& events = script_.events;
  // Taken before the insert, as the border between the two sorted halves. At equal times the merge
  // puts the written events before the releases.
  const auto written = static_cast<std::ptrdiff_t>(events.size());
  events.insert(events.end(), later_.begin(), later_.end());
  std::inplace_merge(
      events.begin(), events.begin() + written, events.end(),
      [](const ScriptEvent& a, const ScriptEvent& b) { return a.time_ms < b.time_ms; });
}

}  // namespace

std::string Excerpt(std::string_view text, size_t most_shown) {
  std::string shown;
  size_t count = 0, pos = 0;
  // Counts characters, not bytes, so a cut does not split a UTF-8 sequence: "abcde" with 3 shown
  // gives "abc...".
  for (; pos < text.size() && count < most_shown; ++count) {
    const size_t at = pos;
    const char32_t c = hw::NextUtf8(text, pos);
    // Control characters (C0, DEL, C1) and broken UTF-8 would reach the terminal as commands.
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD;
    shown += control ? std::string("?") : std::string(text.substr(at, pos - at));
  }
  if (pos < text.size()) shown += "...";
  return shown;
}

std::optional<int64_t> ParseSecondsMs(std::string_view text) {
  const size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  // Digits are needed after a dot but not before it: ".5" is 500 ms, "5." is refused, and so is a
  // sign. Nine digits of whole seconds keep the sum far inside int64_t.
  if ((whole.empty() && fraction.empty()) || whole.size() > 9 || !digits(whole) ||
      !digits(fraction) || (dot != std::string_view::npos && fraction.empty()))
    return std::nullopt;
  int64_t ms = 0;
  for (char c : whole) ms = ms * 10 + (c - '0');
  ms *= 1000;
  int64_t scale = 100;
  for (size_t i = 0; i < fraction.size() && i < 3; ++i, scale /= 10)
    ms += (fraction[i] - '0') * scale;
  // "1.2345" is 1000 + 234, and the 5 makes it 1235; "0.9996" carries over to 1000. Digits after
  // the fourth have no effect.
  if (fraction.size() > 3 && fraction[3] >= '5') ++ms;  // to the nearest millisecond
  return ms;
}

bool ReadScriptFile(const std::string& name, std::string& text, std::string& error) {
  int error_number = 0;
  // AT_FDCWD makes a relative name count from the current folder.
  switch (hw::host::ReadRegularFile(AT_FDCWD, name, kMostScriptBytes, hw::host::Links::kFollow,
                                    text, error_number)) {
    case hw::host::ReadOutcome::kRead:
      return true;
    case hw::host::ReadOutcome::kNotRegular:
      error = name + " is not a regular file";
      break;
    case hw::host::ReadOutcome::kTooLarge:
      error = name + " is larger than " + std::to_string(kMostScriptBytes >> 20) + " MB";
      break;
    case hw::host::ReadOutcome::kCannotOpen:
    case hw::host::ReadOutcome::kCannotRead:
      // Just the two outcomes of this branch use error_number for their message.
      error = "cannot read " + name + ": " + std::strerror(error_number);
      break;
  }
  return false;
}

std::optional<Script> ParseScript(std::string_view text, const std::string& file_name,
                                  std::string& error) {
  // Editors that save UTF-8 may put a byte order mark in front: it is no part of the first line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Script script;
  script.file_name = file_name;
  Reader reader(script);
  int64_t number = 0;
  // The <= lets an empty text through as one empty line, which gives an empty script. A last line
  // without a line feed sets end to the size, so pos passes it and the loop stops.
  for (size_t pos = 0; pos <= text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Lines ending in CR LF would otherwise carry the CR into names and typed text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number;
    const std::string message = reader.Line(line, number);
    if (!message.empty()) {
      error = file_name + ":" + std::to_string(number) + ": " + message;
      return std::nullopt;
    }
    pos = end + 1;
  }
  reader.Finish();
  return script;
}

}  // namespace front
