/*
 * Checks how script text becomes a list of timed events, and which message names the file and line
 * when it cannot. Good scripts go through Parse, and Timeline flattens their events into one
 * string, so that a whole schedule is compared at once; bad ones go to ParseScript directly and
 * their message is compared word for word. The rest covers what surrounds the parser: reading
 * seconds, cutting excerpts for messages, the limits on program time and name length, and reading
 * the file from disk.
 */
#include "front/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "support/case_name.h"
#include "support/temp_folder.h"

namespace front {
namespace {

using Kind = ScriptEvent::Kind;

// For scripts that must parse. A failure is noted and an empty script returned, so the caller has
// something to look at; a fatal assertion is not possible in a function that returns a value.
Script Parse(const std::string& text) {
  std::string error;
  auto script = ParseScript(text, "s.txt", error);
  EXPECT_TRUE(script) << error;
  return script ? *script : Script{};
}

// time:kind, compactly, to compare whole timelines at once.
std::string Timeline(const Script& script) {
  std::string text;
  for (const ScriptEvent& e : script.events) {
    text += std::to_string(e.time_ms) + ":";
    switch (e.kind) {
      case Kind::kKey:
        // The scan code in decimal, with an "a" behind it for an Alt key: Alt+D, scan 0x20, reads
        // "key32a".
        text += "key" + std::to_string(e.key.scan) + (e.key.alt ? "a" : "");
        break;
      case Kind::kMove:
        text += "move" + std::to_string(e.x) + "," + std::to_string(e.y);
        break;
      case Kind::kButton:
        text += (e.down ? "down" : "up") + std::to_string(e.button);
        break;
      case Kind::kAlt:
        text += e.down ? "alt" : "noalt";
        break;
      case Kind::kShot:
        // The event holds only an index; shots, imports and traces each have their own list, and
        // the kind says which one `shot` points into. With at(), a wrong index throws instead of
        // reading past the end.
        text += "shot " + script.shot_files.at(e.shot);
        break;
      case Kind::kImport:
        text += "import " + script.imports.at(e.shot).file;
        break;
      case Kind::kTrace: {
        const ScriptTrace& t = script.traces.at(e.shot);
        // Position, step and pace, as in "trace10,20/5@500".
        text += "trace" + std::to_string(t.x) + "," + std::to_string(t.y) + "/" +
                std::to_string(t.step_px) + "@" + std::to_string(t.pace_ms);
        break;
      }
    }
    // Every entry ends in a blank, the last one too, so the expected strings do as well.
    text += " ";
  }
  return text;
}

struct TimingCase {
  const char* script;
  const char* timeline;
  // Where the script ends, which can lie after the last event or before a click's release.
  int64_t end_ms;
};

class ScriptTiming : public testing::TestWithParam<TimingCase> {};

// The end is compared on its own because a trailing wait leaves no event in the timeline.
TEST_P(ScriptTiming, EventsHappenAtTheirTimes) {
  const Script script = Parse(GetParam().script);
  EXPECT_EQ(Timeline(script), GetParam().timeline) << GetParam().script;
  EXPECT_EQ(script.end_ms, GetParam().end_ms) << GetParam().script;
}

// An event is due one pace after the one before, plus any waits between. In the second row 1250 +
// 500 gives 1750, the new pace of 100 gives 1850, and 2000 + 100 more gives 3950. A release is put
// in by time, 50 ms after its press, and does not count for the end: "click right" ends at 500
// though its release is at 550.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptTiming,
    testing::Values(
        // The first event half a second after start-up, each further one half a second later.
        TimingCase{"key Right\nkey Left\nkey Enter\n", "500:key77 1000:key75 1500:key28 ", 1500},
        // wait adds to the gap, pace replaces it from there on.
        TimingCase{"wait 1.25\nkey Up\npace 0.1\nkey Up\nwait 2\nkey Up\n",
                   "1750:key72 1850:key72 3950:key72 ", 3950},
        // A click's release does not move the next event.
        TimingCase{"click 10 20\nkey Esc\n", "500:move10,20 500:down0 550:up0 1000:key1 ", 1000},
        TimingCase{"click right\n", "500:down1 550:up1 ", 500},
        // With pace 0 the release comes after the events that follow at once.
        TimingCase{"pace 0\nclick left 1 2\nmove 3 4\n", "0:move1,2 0:down0 0:move3,4 50:up0 ", 0},
        // type: one keystroke per character, blanks included.
        TimingCase{"type a b\n", "500:key30 1000:key57 1500:key48 ", 1500},
        // A shot is an event one pace after the one before it.
        TimingCase{"key a\nshot out/x.png\nkey b\n", "500:key30 1000:shot out/x.png 1500:key48 ",
                   1500},
        // An import is one event, however many keys it delivers when it runs.
        TimingCase{"key a\nimport a b.png\nkey b\n", "500:key30 1000:import a b.png 1500:key48 ",
                   1500},
        // A trace is one event, however many clicks; its step is 5 unless given, and it keeps
        // the pace of its place for clicks the program does not pick.
        TimingCase{"trace 10 20\npace 0.2\ntrace 639 479 12\nkey a\n",
                   "500:trace10,20/5@500 700:trace639,479/12@200 900:key30 ", 900},
        // Alt goes down with Alt+X and up with the next event.
        TimingCase{"key Alt+D\nkey Down\n", "500:key32a 1000:noalt 1000:key80 ", 1000},
        TimingCase{"alt down\npress left\nrelease left\nalt up\n",
                   "500:alt 1000:down0 1500:up0 2000:noalt ", 2000},
        // A wait after the last event lengthens the script.
        TimingCase{"key a\nwait 3\n", "500:key30 ", 3500},
        // Comments and blank lines are no events; Windows line ends are fine.
        TimingCase{"# start\r\n\r\n   # indented\r\nkey a\r\n", "500:key30 ", 500},
        TimingCase{"", "", 0}),
    [](const auto& row) { return test::WordsName(row.param.script); });

// The last word says the corners when it can; a name keeps its blanks.
TEST(Script, ImportTakesTheCornersAsTheCommandLineDoes) {
  const Script script = Parse(
      "import photo.jpg\nimport my chart.png whole\nimport a.png auto\n"
      "import b.png 1,2,3.5,4,5,6,7,8e1\nimport whole\n");
  // Fatal, because the checks below index the list without looking at its size.
  ASSERT_EQ(script.imports.size(), 5u);
  using Word = ImportOptions::Corners;
  // `numbers` tells whether eight coordinates were given; the word stays kUnsaid in that case.
  const auto expect = [&](size_t i, const char* file, Word word, bool numbers) {
    EXPECT_EQ(script.imports[i].file, file);
    EXPECT_EQ(script.imports[i].corners.word, word) << file;
    EXPECT_EQ(script.imports[i].corners.corners.has_value(), numbers) << file;
  };
  expect(0, "photo.jpg", Word::kUnsaid, false);
  expect(1, "my chart.png", Word::kWhole, false);
  expect(2, "a.png", Word::kAuto, false);
  expect(3, "b.png", Word::kUnsaid, true);
  // The only word is the file's name, even when it could also say the corners.
  expect(4, "whole", Word::kUnsaid, false);
  // The last number was written 8e1: corners may have an exponent, which seconds may not.
  const std::array<double, 8> b{1, 2, 3.5, 4, 5, 6, 7, 80};
  EXPECT_EQ(script.imports[3].corners.corners, b);
}

TEST(Script, KeyWithABlankIsTheSpaceBarAndNamesMayCarryBlanks) {
  // One blank parts the command from its argument and the second is the key itself. Behind "Enter"
  // the blanks are dropped.
  const Script script = Parse("key  \nkey Enter  \n");
  ASSERT_EQ(script.events.size(), 2u);
  EXPECT_EQ(script.events[0].key, (BiosKey{' ', 0x39}));
  EXPECT_EQ(script.events[1].key, (BiosKey{0x0D, 0x1C}));
}

TEST(Script, TypeKeepsUmlautsAndTheTextAsWritten) {
  const Script script = Parse("type  Mäß\n");
  // Four events from the blank, M, ä and ß: the first blank only ends the command, and a letter of
  // two UTF-8 bytes is one keystroke.
  ASSERT_EQ(script.events.size(), 4u);
  EXPECT_EQ(script.events[0].key.ascii, ' ');
  EXPECT_EQ(script.events[2].key, (BiosKey{0x84, 0x28}));
  EXPECT_EQ(script.events[3].key, (BiosKey{0xE1, 0x0C}));
  // Lines count from 1, and all keystrokes of one type command share its line.
  EXPECT_EQ(script.events[2].line, 1);
}

TEST(Script, ClockOnTheFirstLine) {
  // The comment above it does not keep the clock from being the first line. The time becomes
  // seconds since midnight, here 33300.25.
  EXPECT_DOUBLE_EQ(*Parse("# recorded\nclock 09:15:00.250\nkey a\n").clock_seconds,
                   9 * 3600 + 15 * 60 + 0.25);
  // Without a clock line the value is empty, not midnight.
  EXPECT_FALSE(Parse("key a\n").clock_seconds);
}

// As a Windows editor saves UTF-8: a byte order mark in front, lines ended by CR LF.
TEST(Script, AByteOrderMarkAndCrLfAreNoPartOfTheLines) {
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows, and the c of "clock" is one.
  const Script script = Parse(
      "\xEF\xBB\xBF"
      "clock 09:15:00\r\nkey a\r\n");
  ASSERT_TRUE(script.clock_seconds);
  EXPECT_DOUBLE_EQ(*script.clock_seconds, 9 * 3600 + 15 * 60);
  ASSERT_EQ(script.events.size(), 1u);
  EXPECT_EQ(script.events[0].key.ascii, 'a');
}

TEST(Script, SecondsAreWholeMilliseconds) {
  EXPECT_EQ(ParseSecondsMs("0.5"), 500);
  EXPECT_EQ(ParseSecondsMs("2"), 2000);
  EXPECT_EQ(ParseSecondsMs(".05"), 50);
  // 1.5 ms is rounded up, not cut off.
  EXPECT_EQ(ParseSecondsMs("0.0015"), 2);
  EXPECT_EQ(ParseSecondsMs("0.1"), 100);
  // A digit has to follow the point, though none need stand before it; signs, exponents, a decimal
  // comma and a number of ten digits are refused.
  for (const char* bad : {"", ".", "-1", "1.", "1e3", "0,5", "1..2", "1234567890"}) {
    EXPECT_FALSE(ParseSecondsMs(bad)) << bad;
  }
}

struct ErrorCase {
  const char* script;
  const char* error;
};

class ScriptError : public testing::TestWithParam<ErrorCase> {};

// The whole message is compared, so a change of wording in the parser has to be made in the table
// as well.
TEST_P(ScriptError, NamesFileAndLine) {
  std::string error;
  EXPECT_FALSE(ParseScript(GetParam().script, "run/s.txt", error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptError,
    testing::Values(
        ErrorCase{"key a\n\npress\n", "run/s.txt:3: press wants left or right"},
        ErrorCase{"hop 1\n", "run/s.txt:1: unknown command \"hop\""},
        ErrorCase{"key Enterr\n", "run/s.txt:1: no key named \"Enterr\""},
        ErrorCase{"key\n", "run/s.txt:1: key needs a key name"},
        ErrorCase{"type\n", "run/s.txt:1: type needs a text"},
        ErrorCase{"type a€b\n", "run/s.txt:1: no key types \"€\""},
        ErrorCase{"move 640 0\n", "run/s.txt:1: move wants X from 0 to 639 and Y from 0 to 479"},
        ErrorCase{"move 1\n", "run/s.txt:1: move wants X Y"},
        ErrorCase{"click middle\n", "run/s.txt:1: click wants [left|right] [X Y]"},
        ErrorCase{"click left 1 -2\n",
                  "run/s.txt:1: click wants X from 0 to 639 and Y from 0 to 479"},
        ErrorCase{"release\n", "run/s.txt:1: release wants left or right"},
        ErrorCase{"trace 640 1\n",
                  "run/s.txt:1: trace wants X from 0 to 639, Y from 0 to 479 "
                  "and a STEP from 1 to 100"},
        ErrorCase{"trace 1\n",
                  "run/s.txt:1: trace wants X from 0 to 639, Y from 0 to 479 and "
                  "a STEP from 1 to 100"},
        ErrorCase{"trace 1 2 0\n",
                  "run/s.txt:1: trace wants X from 0 to 639, Y from 0 to 479 "
                  "and a STEP from 1 to 100"},
        ErrorCase{"trace 1 2 101\n",
                  "run/s.txt:1: trace wants X from 0 to 639, Y from 0 to 479 "
                  "and a STEP from 1 to 100"},
        ErrorCase{"alt sideways\n", "run/s.txt:1: alt wants down or up"},
        ErrorCase{"wait\n", "run/s.txt:1: wait wants seconds, for instance 0.5"},
        ErrorCase{"pace -1\n", "run/s.txt:1: pace wants seconds, for instance 0.5"},
        ErrorCase{"shot\n", "run/s.txt:1: shot needs a file name"},
        ErrorCase{"key a\nclock 12:00:00\n", "run/s.txt:2: clock must be the first line"},
        ErrorCase{"clock 12:00\n", "run/s.txt:1: clock wants HH:MM:SS or HH:MM:SS.mmm"},
        ErrorCase{"Key a\n", "run/s.txt:1: unknown command \"Key\""},
        // One wait or pace asks at most a day.
        ErrorCase{"wait 86400.001\n", "run/s.txt:1: wait may ask for at most a day (86400 s)"},
        ErrorCase{"key a\npace 999999999\n",
                  "run/s.txt:2: pace may ask for at most a day (86400 s)"},
        // Script text in a message is a short excerpt with no control characters.
        ErrorCase{"hop\x1b[2J\x07\n", "run/s.txt:1: unknown command \"hop?[2J?\""},
        ErrorCase{"key 0123456789012345678901234567890123456789x\n",
                  "run/s.txt:1: no key named \"0123456789012345678901234567890123456789...\""},
        ErrorCase{"type a\xc3\n", "run/s.txt:1: no key types \"?\""},
        ErrorCase{"import  \n", "run/s.txt:1: import needs a file name"},
        ErrorCase{"import a.png 1,2,3\n",
                  "run/s.txt:1: import wants corners as 8 numbers X1,Y1,X2,Y2,X3,Y3,X4,Y4, auto "
                  "or whole"},
        ErrorCase{"import a\x07.png\n",
                  "run/s.txt:1: import wants a file name of at most 4096 printable characters"},
        ErrorCase{"shot a\x1b[2J.png\n",
                  "run/s.txt:1: shot wants a file name of at most 4096 printable characters"}),
    [](const auto& row) { return test::WordsName(row.param.script); });

std::string Repeat(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// However many lines ask for time, the whole script stays within 30 days of program time.
TEST(Script, AllTheProgramTimeIsBounded) {
  // Thirty times 86,400,000 ms is 2,592,000,000 ms, more than a signed 32-bit number holds, so
  // times need 64 bits.
  const std::string month = Repeat("wait 86400\n", 30);
  EXPECT_EQ(Parse(month).end_ms, kMostScriptMs);
  // With pace 0 the key falls exactly on the limit, which is still allowed.
  EXPECT_EQ(Parse("pace 0\n" + month + "key a\n").events.at(0).time_ms, kMostScriptMs);

  const std::string too_long = "the script asks for more than 30 days of program time";
  for (const auto& [script, line] : std::vector<std::pair<std::string, int>>{
           {month + "wait 0.001\n", 31},
           {month + "key a\n", 31},  // the key one pace later
           {"pace 86400\n" + Repeat("key a\n", 29) + "type ab\n", 31},
       }) {
    std::string error;
    EXPECT_FALSE(ParseScript(script, "s.txt", error));
    EXPECT_EQ(error, "s.txt:" + std::to_string(line) + ": " + too_long);
  }
}

TEST(Script, ShotNamesAreAtMostAPathLong) {
  // The longest name allowed; one character more is refused below.
  EXPECT_EQ(Parse("shot " + std::string(4096, 'x') + "\n").shot_files.at(0).size(), 4096u);
  std::string error;
  EXPECT_FALSE(ParseScript("shot " + std::string(4097, 'x') + "\n", "s.txt", error));
  EXPECT_EQ(error, "s.txt:1: shot wants a file name of at most 4096 printable characters");
}

TEST(Script, ExcerptsKeepPrintableLettersAndCutLongText) {
  EXPECT_EQ(Excerpt("Müller"), "Müller");
  // The length is given because the text holds a zero byte. The last two bytes form one UTF-8
  // control character, so six bytes become five characters.
  EXPECT_EQ(Excerpt(std::string("a\0b\x7f\xc2\x9b", 6)), "a?b??");
  // The dots come on top of the 40 characters kept, and only when something was cut.
  EXPECT_EQ(Excerpt(std::string(41, 'x')), std::string(40, 'x') + "...");
  EXPECT_EQ(Excerpt(std::string(40, 'x')), std::string(40, 'x'));
}

// Gives each test a folder of its own and removes it with all its files afterwards.
class ScriptFile : public testing::Test {
 protected:
  ScriptFile() : folder_(test::FreshTestFolder("grafmess-script-")) {}
  ~ScriptFile() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(ScriptFile, OnlyARegularFileOfAtMostTheLimitIsRead) {
  std::string text, error;
  test::WriteText(folder_ / "s.txt", "key a\n");
  EXPECT_TRUE(ReadScriptFile((folder_ / "s.txt").string(), text, error)) << error;
  EXPECT_EQ(text, "key a\n");

  test::WriteText(folder_ / "full.txt", std::string(kMostScriptBytes, '#'));
  EXPECT_TRUE(ReadScriptFile((folder_ / "full.txt").string(), text, error)) << error;
  // The same string held "key a\n" before, so this size also shows that the text is replaced, not
  // added to.
  EXPECT_EQ(text.size(), kMostScriptBytes);

  const std::string large = (folder_ / "large.txt").string();
  // One byte over the limit is enough to be refused.
  test::WriteText(large, std::string(kMostScriptBytes + 1, '#'));
  EXPECT_FALSE(ReadScriptFile(large, text, error));
  EXPECT_EQ(error, large + " is larger than 16 MB");

  // A folder has no text to read, and /dev/zero never comes to an end, so what the path is has to
  // be settled before its contents are read.
  for (const std::string& other : {folder_.string(), std::string("/dev/zero")}) {
    EXPECT_FALSE(ReadScriptFile(other, text, error));
    EXPECT_EQ(error, other + " is not a regular file");
  }
}

}  // namespace
}  // namespace front
