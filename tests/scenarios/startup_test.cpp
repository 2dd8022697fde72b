// Whole runs of the program: start-up, the menu, its ends.
#include <gtest/gtest.h>

#include "scenario.h"

namespace scenario {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kLightGrey = 0xAAAAAA;

using Startup = ScenarioTest;

TEST_F(Startup, MenuBarTitlesAndFirstStatusTextThenExitThroughBeenden) {
  PutStartPicture();
  // Right and Left return to the system menu, and the second Left wraps round to Beenden, the last
  // title, which Enter carries out.
  const Result result = RunScript("key Right\nkey Left\nkey Left\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  for (const char* line : {"0 4 ≡", "0 7 Datei", "0 14 Diagramm", "0 24 Tools", "0 31 Beenden",
                           "464 22 Zeigen eines Einführungsbildschirmes"}) {
    EXPECT_TRUE(HasLine(result, line)) << line;
  }
  // The titles come first, then the status text of the system menu.
  ASSERT_GE(result.log.size(), 8u);
  // A log line is the pixel row, the column counted from 1, and the text; this one blanks the full
  // 80 columns of the bar.
  EXPECT_EQ(result.log[0], "0 1 " + std::string(80, ' '));
  EXPECT_EQ(result.log[7], "464 22 Zeigen eines Einführungsbildschirmes");
}

TEST_F(Startup, AScriptRunningOutEndsWithStatusZeroAndTheSameFilesEveryTime) {
  PutStartPicture();
  const std::string script = "key Right\nkey Down\nshot mid.png\n";
  const Result first = RunScript(script);
  // Both screenshots are loaded before the second run, which writes the same file names again. The
  // logs need no such care, since each Result holds its own copy.
  const hw::Frame first_end = Screenshot();
  const hw::Frame first_mid = Screenshot("mid.png");
  const Result second = RunScript(script);
  EXPECT_EQ(first.status, 0) << first.stderr_text;
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(first.log, second.log);
  EXPECT_EQ(first_end.rgb, Screenshot().rgb);
  EXPECT_EQ(first_mid.rgb, Screenshot("mid.png").rgb);
  EXPECT_EQ(first_end.width, 640);
  EXPECT_EQ(first_end.height, 480);
}

// One command line handed to the program after "--", and the colour the menu bar must then have.
struct ColourSetCase {
  std::vector<std::string> dos_line;
  uint32_t bar;
};

class ColourSet : public ScenarioTest, public testing::WithParamInterface<ColourSetCase> {};

// The bar's last cell, a blank, shows the background of the menu titles' colour word.
TEST_P(ColourSet, SlashBSelectsTheMonochromeSet) {
  PutStartPicture();
  // RunScript appends these after its own options, so "--" separates them from the DOS-style
  // arguments. The case without arguments still passes a bare "--".
  std::vector<std::string> extra{"--"};
  extra.insert(extra.end(), GetParam().dos_line.begin(), GetParam().dos_line.end());
  const Result result = RunScript("", extra);
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  const hw::Frame frame = Screenshot();
  ASSERT_EQ(frame.width, 640);
  // Pixel 636 lies in the 80th cell, which covers x 632 to 639, and y 8 is inside the bar's
  // 16-pixel row.
  EXPECT_EQ(Pixel(frame, 636, 8), GetParam().bar);
}

std::string ColourSetName(const testing::TestParamInfo<ColourSetCase>& param) {
  // Indexed by the position of the case in the table below, so a new case needs its name here at
  // the same place. GoogleTest accepts only unique names of letters, digits and underscores.
  static const char* const kNames[] = {"NoArguments", "SlashB", "InsideALongerArgument", "SlashC"};
  return kNames[param.index];
}

// The third case expects the switch to be found in lower case, in the middle of a later argument;
// "/C" checks that a slash alone does not select the set.
INSTANTIATE_TEST_SUITE_P(Table, ColourSet,
                         testing::Values(ColourSetCase{{}, kWhite},
                                         ColourSetCase{{"/B"}, kLightGrey},
                                         ColourSetCase{{"x.dat", "a/bc"}, kLightGrey},
                                         ColourSetCase{{"/C"}, kWhite}),
                         ColourSetName);

// The menu waits for the right button to come up again, reading the mouse: each read is a
// poll, so the click's release arrives.
TEST_F(Startup, RightClickCancelsTheMenuAndTheRunGoesOn) {
  PutStartPicture();
  const Result result =
      RunScript("key Right\nclick right 300 300\nkey Left\nkey Left\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  // Status 0 alone would prove little, because a script that runs out also ends with 0. This text
  // appears only if the menu still took the two Left keys after the cancel, going from Datei over
  // the system menu to Beenden.
  EXPECT_TRUE(HasLine(result, "464 22 Programm wird ordnungsgemäß beendet."));
}

TEST_F(Startup, HerculesWithoutItsDriverPrintsTwoLinesAndEndsAfterAKey) {
  PutStartPicture();
  const Result result = RunScript("key a\n", {"--adapter", "hercules"});
  EXPECT_EQ(result.status, 2) << result.stderr_text;
  EXPECT_TRUE(HasLine(result, "tty You must run QBHERC.COM before running this program."));
  EXPECT_TRUE(HasLine(result, "tty Press any key to end."));
}

TEST_F(Startup, HerculesMessageWithNoKeyEndsTwoWhenTheScriptRunsOut) {
  PutStartPicture();
  // The empty script leaves the wait for a key unanswered; the run must still end, with the same
  // status as after a key press.
  const Result result = RunScript("", {"--adapter", "hercules"});
  EXPECT_EQ(result.status, 2) << result.stderr_text;
  EXPECT_TRUE(HasLine(result, "tty Press any key to end."));
}

TEST_F(Startup, MissingStartPictureEndsWithItsMessage) {
  for (const char* script : {"key Enter\n", ""}) {
    // No start picture is put in the folder, and "--dir ." keeps the program there instead of in
    // the per-user folder. The message and status must be the same whether a key follows or the
    // script is empty.
    const Result result = RunScript(script, {"--dir", "."});
    EXPECT_EQ(result.status, 2) << script;
    EXPECT_TRUE(
        HasLine(result, "tty notwendige PCX-Grafik: grafmess.pic konnte nicht geladen werden"))
        << script;
  }
}

TEST_F(Startup, AnAdapterWithout640x480EndsWithTheErrorReport) {
  PutStartPicture();
  const Result result = RunScript("", {"--adapter", "ega"});
  EXPECT_EQ(result.status, 2);
  // Standard error is searched for the text within a longer report, while the log must hold it as
  // a line of its own.
  EXPECT_NE(result.stderr_text.find("Funktionsaufruf unzulässig"), std::string::npos)
      << result.stderr_text;
  EXPECT_TRUE(HasLine(result, "tty Funktionsaufruf unzulässig"));
}

}  // namespace
}  // namespace scenario
