/*
 * Feeds argument lists to the command line parser and checks the options that come out or the
 * message that explains a refusal. Parsing yields either a full set of options or nothing plus an
 * error text, and the tests cover both sides, including which options exclude or require one
 * another. Arguments that are not options are gathered into the one line handed to the DOS
 * program. The parser for the time of day is also tested on its own, because only there can
 * milliseconds be allowed.
 */
#include "front/command_line.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace front {
namespace {

// The message is always collected but handed out only on request, so tests of valid input can
// leave the second argument away.
std::optional<Options> Parse(std::vector<std::string> args, std::string* error = nullptr) {
  std::string message;
  auto options = ParseCommandLine(args, message);
  if (error != nullptr) *error = message;
  return options;
}

// The first "--" ends the options and is dropped itself, so the second --headless is passed on as
// plain text. Arguments are joined by one blank, and the two blanks inside "a  b" survive. "/B" is
// no option here, as it lacks the two dashes.
TEST(CommandLine, OptionsAnywhereBeforeTheEndMarkAndTheRestIsTheDosLine) {
  const auto options =
      Parse({"x.pcx", "--headless", "/B", "--dir", "work", "--", "--headless", "a  b"});
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->dir, "work");
  EXPECT_EQ(options->dos_command_line, "x.pcx /B --headless a  b");
}

TEST(CommandLine, EveryValueOptionLandsInItsField) {
  // The script makes --headless necessary: without it the parser refuses --script, as the table of
  // errors shows.
  const auto options =
      Parse({"--headless", "--script", "s.txt", "--screenshot", "end.png", "--text-log", "t.log",
             "--clock", "08:30:15", "--no-mouse", "--adapter", "hercules-driver"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->script, "s.txt");
  EXPECT_EQ(options->screenshot, "end.png");
  EXPECT_EQ(options->text_log, "t.log");
  EXPECT_DOUBLE_EQ(*options->clock_seconds, 8 * 3600 + 30 * 60 + 15);
  EXPECT_TRUE(options->no_mouse);
  EXPECT_EQ(options->adapter, hw::Adapter::kHerculesDriver);
  EXPECT_EQ(options->dos_command_line, "");
}

// Recording belongs to the window, so --headless is missing here. It also makes --clock
// acceptable, which is refused when it stands alone.
TEST(CommandLine, WindowOptions) {
  const auto options =
      Parse({"--record", "r.txt", "--clock", "23:59:59", "--scale", "3", "--fullscreen"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->record, "r.txt");
  EXPECT_EQ(options->scale, 3);
  EXPECT_TRUE(options->fullscreen);
  EXPECT_FALSE(options->headless);
}

TEST(CommandLine, PanelAndCompanions) {
  const auto options = Parse({"--headless", "--panel", "off", "--no-companions"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->panel, false);
  EXPECT_FALSE(options->companions);
  // The panel has three states. An unset value means that nothing was said and must stay distinct
  // from "off", which is false.
  EXPECT_EQ(Parse({})->panel, std::nullopt);
  EXPECT_TRUE(Parse({})->companions);
}

// The desktop entry passes its file to --open, and nothing at all when started without one.
TEST(CommandLine, OpenTakesAnImageOrNothingAtTheEnd) {
  const auto options = Parse({"--open", "/home/me/scan 1.png", "--scale", "2"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->open, "/home/me/scan 1.png");
  EXPECT_EQ(options->scale, 2);
  // A missing value is accepted here because --open is the last argument. An empty string given as
  // its value is refused all the same.
  const auto bare = Parse({"--scale", "2", "--open"});
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->open, "");
  EXPECT_EQ(bare->scale, 2);
  EXPECT_FALSE(Parse({"--open", ""})) << "an empty name is no file";
}

TEST(CommandLine, ImportAndItsOptions) {
  // The corners mix whole numbers, a fraction and an exponent, so -8e1 has to arrive as -80.
  const auto options = Parse({"--import", "scan.png", "--corners", "1,2.5,3,4,5,6,7,-8e1", "--page",
                              "3", "--page-dpi", "300", "--colours", "2", "--dither", "--output",
                              "CHART", "--force", "--dir", "out"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->action, Options::Action::kImport);
  EXPECT_EQ(options->import.image, "scan.png");
  const std::array<double, 8> corners{1, 2.5, 3, 4, 5, 6, 7, -80};
  EXPECT_EQ(options->import.corners, corners);
  EXPECT_EQ(options->import.page, 3);
  EXPECT_EQ(options->import.page_dpi, 300);
  EXPECT_EQ(options->import.colours, 2);
  EXPECT_TRUE(options->import.dither);
  EXPECT_EQ(options->import.output, "CHART");
  EXPECT_TRUE(options->import.force);
  EXPECT_EQ(options->dir, "out");
}

// The last --corners counts, word or numbers; --chart goes with the frame found.
TEST(CommandLine, CornerWordsAndChart) {
  using Corners = front::ImportOptions::Corners;
  EXPECT_EQ(Parse({"--import", "a.png"})->import.corners_word, Corners::kUnsaid);
  // The word replaces the numbers given before it, so the array must be empty again and not merely
  // be outvoted.
  const auto automatic = Parse(
      {"--import", "a.png", "--corners", "1,2,3,4,5,6,7,8", "--corners", "auto", "--chart", "2"});
  ASSERT_TRUE(automatic);
  EXPECT_EQ(automatic->import.corners_word, Corners::kAuto);
  EXPECT_FALSE(automatic->import.corners);
  EXPECT_EQ(automatic->import.chart, 2);
  const auto whole = Parse({"--import", "a.png", "--corners", "whole"});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->import.corners_word, Corners::kWhole);
  // In the other order the numbers reset the word to kUnsaid. That value alone therefore doesn't
  // tell whether --corners was given; the array has to be looked at as well.
  const auto given =
      Parse({"--import", "a.png", "--corners", "whole", "--corners", "1,2,3,4,5,6,7,8"});
  ASSERT_TRUE(given);
  EXPECT_EQ(given->import.corners_word, Corners::kUnsaid);
  EXPECT_TRUE(given->import.corners);
}

TEST(CommandLine, HelpAndVersion) {
  // Help is found even after an ordinary argument.
  EXPECT_EQ(Parse({"a", "--help"})->action, Options::Action::kHelp);
  EXPECT_EQ(Parse({"--version"})->action, Options::Action::kVersion);
  EXPECT_NE(UsageText().find("--text-log FILE"), std::string::npos);
}

// The message is compared only in part, so its wording can grow around the piece named here.
struct BadCase {
  std::vector<std::string> args;
  std::string message_part;
};

class CommandLineError : public testing::TestWithParam<BadCase> {};

TEST_P(CommandLineError, IsRefusedWithAMessage) {
  std::string error;
  // A refusal must return no options at all, not a half-filled set.
  EXPECT_FALSE(Parse(GetParam().args, &error));
  EXPECT_NE(error.find(GetParam().message_part), std::string::npos) << error;
}

// The rows fall into unknown names, missing values, values out of range and options that don't go
// together. Range checks sit at or near the limit, such as scale 0, page 0, hour 24 and minute 60.
// A clock hour needs two digits, and the words for --corners are case-sensitive. A list of corners
// fails with seven or nine entries, with an empty last entry and with "nan", which a plain number
// parser might let through. --chart is refused beside "whole" or numbers, though it is accepted
// with "auto".
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineError,
    testing::Values(BadCase{{"--headles"}, "unknown option --headles"},
                    BadCase{{"--headless", "--script"}, "--script needs a value"},
                    BadCase{{"--script", "s.txt"}, "--script needs --headless"},
                    BadCase{{"--headless", "--record", "r.txt"}, "--record needs the window"},
                    BadCase{{"--clock", "12:00:00"}, "--clock works with"},
                    BadCase{{"--headless", "--clock", "24:00:00"}, "--clock wants"},
                    BadCase{{"--headless", "--clock", "12:60:00"}, "--clock wants"},
                    BadCase{{"--headless", "--clock", "1:00:00"}, "--clock wants"},
                    BadCase{{"--headless", "--clock", "12:00:00.500"}, "--clock wants"},
                    BadCase{{"--adapter", "svga"}, "unknown adapter \"svga\""},
                    BadCase{{"--scale", "0"}, "--scale wants"},
                    BadCase{{"--scale", "x"}, "--scale wants"},
                    BadCase{{"--headless", "--scale", "2"}, "--scale needs the window"},
                    BadCase{{"--headless", "--fullscreen"}, "--fullscreen needs the window"},
                    BadCase{{"--headless", "--open", "a.png"}, "--open needs the window"},
                    BadCase{{"--import", "a.png", "--open", "b.png"}, "--import runs no program"},
                    BadCase{{"--text-log", ""}, "--text-log needs a file name"},
                    BadCase{{"--panel", "yes"}, "--panel wants on or off"},
                    BadCase{{"--import", "a.png", "--corners", "1,2,3,4,5,6,7"}, "8 numbers"},
                    BadCase{{"--import", "a.png", "--corners", "1,2,3,4,5,6,7,8,9"}, "8 numbers"},
                    BadCase{{"--import", "a.png", "--corners", "1,2,3,4,5,6,7,"}, "8 numbers"},
                    BadCase{{"--import", "a.png", "--corners", "1,2,3,4,5,6,7,x"}, "8 numbers"},
                    BadCase{{"--import", "a.png", "--corners", "1,2,3,4,5,6,7,nan"}, "8 numbers"},
                    BadCase{{"--import", "a.png", "--corners", "Auto"}, "auto, whole or 8 numbers"},
                    BadCase{{"--import", "a.png", "--chart", "0"}, "--chart wants"},
                    BadCase{{"--import", "a.png", "--chart", "2", "--corners", "whole"},
                            "--chart picks"},
                    BadCase{{"--import", "a.png", "--chart", "2", "--corners", "1,2,3,4,5,6,7,8"},
                            "--chart picks"},
                    BadCase{{"--chart", "2"}, "need --import"},
                    BadCase{{"--import", "a.png", "--page", "0"}, "--page wants"},
                    BadCase{{"--import", "a.png", "--colours", "256"}, "--colours wants"},
                    BadCase{{"--import", "a.png", "--page-dpi", "5"}, "--page-dpi wants"},
                    BadCase{{"--corners", "1,2,3,4,5,6,7,8"}, "need --import"},
                    BadCase{{"--force"}, "need --import"},
                    BadCase{{"--import", "a.png", "--headless"}, "--import runs no program"}),
    // The arguments without their dashes: "--scale 0" is scale_0.
    [](const auto& row) {
      // The test framework wants unique names made of letters, digits and underscores, so a new
      // row must differ from the others in its arguments.
      std::string name;
      for (const std::string& arg : row.param.args) {
        // The search from position 0 is a test for the prefix: only leading dashes are cut, and
        // values keep their full text.
        const std::string_view bare = std::string_view(arg).substr(arg.rfind("--", 0) == 0 ? 2 : 0);
        name += (name.empty() ? "" : "_") + test::SpelledName(bare);
      }
      return name;
    });

// The flag decides whether a fraction may follow the seconds. If so, it needs exactly three
// digits: ".999" is read as 86399 + 0.999 seconds, while ".99" is refused.
TEST(TimeOfDay, WithAndWithoutMilliseconds) {
  EXPECT_DOUBLE_EQ(*ParseTimeOfDay("00:00:00", false), 0);
  EXPECT_DOUBLE_EQ(*ParseTimeOfDay("23:59:59.999", true), 86399.999);
  EXPECT_FALSE(ParseTimeOfDay("23:59:59.99", true));
  EXPECT_FALSE(ParseTimeOfDay("23:59:59.999", false));
  EXPECT_FALSE(ParseTimeOfDay("ab:00:00", true));
}

}  // namespace
}  // namespace front
