/*
 * Drives the whole shell with scripted keystrokes until it ends by itself, then judges the run by
 * what it left behind. A test queues its keys on the host, sets the companion switch if it needs
 * it, and only then calls Run, which builds the machine, writes the text log and records the last
 * video mode. The log readers open that file afterwards, so they are meaningful only once Run has
 * returned. The scripts finish on the exit entry, because the program stops there and nothing else
 * ends its loop.
 */
#include "shell/grafmess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "hw/keyboard.h"
#include "hw/pc.h"
#include "hw/text_log.h"
#include "shell_host.h"
#include "support/log_lines.h"

namespace {

// The texts drawn in the status bar of row 30 (pixel row 464), in the order drawn.
std::vector<std::string> StatusTexts(const std::filesystem::path& log_file) {
  return test::TextsAtRow(test::ReadLogLines(log_file), 464);
}

int LinesStartingWith(const std::filesystem::path& log_file, const std::string& prefix) {
  return test::CountLinesStartingWith(test::ReadLogLines(log_file), prefix);
}

// The program on a VGA in a folder with a start picture, until it ends by itself.
class MainLoop : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        shell_test::FreshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
    shell_test::WriteBlankPcx(folder_ / "grafmess.pic");
  }
  // Whether a companion program showed this text on the text screen (the text log's tty lines).
  bool Showed(const std::string& text) const {
    std::ifstream log(log_file());
    for (std::string line; std::getline(log, line);) {
      if (line.starts_with("tty ") && line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // The program ends by throwing hw::ProgramExit, so the status is taken from the exception; -1
  // means RunGrafmess returned without one. The log is detached while it still exists, and the
  // video mode is read before the machine goes out of scope.
  int Run() {
    hw::PcConfig config;
    config.folder = folder_;
    config.companions = companions_;
    hw::Pc pc(config, &host_);
    hw::MachineScope scope(pc);
    final_mode_ = -1;
    hw::TextLog log(log_file());
    pc.SetTextLog(&log);
    int status = -1;
    try {
      shell::RunGrafmess();
    } catch (const hw::ProgramExit& exit) {
      status = exit.status;
    }
    pc.SetTextLog(nullptr);
    final_mode_ = pc.video_mode();
    return status;
  }
  std::filesystem::path log_file() const { return folder_ / "text.log"; }

  // Lives in the fixture, not in Run, because keys are queued before the machine exists and the
  // leftover events are checked after it is gone.
  test::TestHost host_{shell_test::kScriptKeys};
  std::filesystem::path folder_;
  int final_mode_ = -1;
  bool companions_ = false;
};

TEST_F(MainLoop, ExitEntryEndsWithStatus0AndStatusTextsFollowTheHighlight) {
  // The highlight starts on "≡", goes right to Datei, back to "≡", and the second Left wraps round
  // to Beenden. That gives the four texts expected below.
  host_.ThenScan(hw::scan::kRight);
  host_.ThenScan(hw::scan::kLeft);
  host_.ThenScan(hw::scan::kLeft);
  host_.ThenKey('\r');
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(host_.events_pending());
  const std::vector<std::string> expected = {
      "Zeigen eines Einführungsbildschirmes",
      "Einlesen eines gescanten Diagrammes als PCX-Grafik 640x480x16 oder 640x480x2",
      "Zeigen eines Einführungsbildschirmes",
      "Programm wird ordnungsgemäß beendet.",
  };
  EXPECT_EQ(StatusTexts(log_file()), expected);
}

TEST_F(MainLoop, EnterOnTheDisabledFormatEntryDoesNothing) {
  // Three steps right lead over Datei and Diagramm to Tools, whose first entry is the disabled
  // one. Enter there must leave the menu waiting, so that one more Right still reaches Beenden.
  for (int i = 0; i < 3; ++i) host_.ThenScan(hw::scan::kRight);
  host_.ThenKey('\r');
  host_.ThenScan(hw::scan::kRight);
  host_.ThenKey('\r');
  EXPECT_EQ(Run(), 0);
  const std::vector<std::string> expected = {
      "Zeigen eines Einführungsbildschirmes",
      "Einlesen eines gescanten Diagrammes als PCX-Grafik 640x480x16 oder 640x480x2",
      "Diagrammgrenzen und Achseneinteilung festlegen",
      "In dieser Version ununterstützt!",
      "Programm wird ordnungsgemäß beendet.",
  };
  EXPECT_EQ(StatusTexts(log_file()), expected);
  EXPECT_EQ(LinesStartingWith(log_file(), "0 1 "), 1) << "the menu bar was started again";
}

TEST_F(MainLoop, AfterACommandTheSameEntryKeepsItsStatusTextAway) {
  // Escape twice on "≡": the picture is redrawn and the menu started anew each time, but the
  // highlighted entry stays the same, so its status text is drawn only once.
  host_.ThenKeyCode(27, hw::scan::kEscape);
  host_.ThenKeyCode(27, hw::scan::kEscape);
  host_.ThenScan(hw::scan::kLeft);
  host_.ThenKey('\r');
  EXPECT_EQ(Run(), 0);
  const std::vector<std::string> expected = {
      "Zeigen eines Einführungsbildschirmes",
      "Programm wird ordnungsgemäß beendet.",
  };
  EXPECT_EQ(StatusTexts(log_file()), expected);
  // One bar at the start and one after each Escape make three; the final Enter leaves without
  // drawing another.
  EXPECT_EQ(LinesStartingWith(log_file(), "0 1 "), 3) << "one menu bar per pass";
}

TEST_F(MainLoop, IntroductionWithoutItsProgramDoesNothing) {
  host_.ThenKey('\r');  // "≡": INFOBILD.EXE is missing
  host_.ThenScan(hw::scan::kLeft);
  host_.ThenKey('\r');
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(LinesStartingWith(log_file(), "0 1 "), 2);
  EXPECT_TRUE(host_.program_modes().empty());
}

TEST_F(MainLoop, IntroductionRunsInTextModeAndReturnsTo640x480) {
  // Has to be set before Run, which copies it into the machine's configuration.
  companions_ = true;
  host_.ThenKey('\r');
  host_.ThenKey('x');  // any key leaves the introduction
  host_.ThenScan(hw::scan::kLeft);
  host_.ThenKey('\r');
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Showed("GRAFMESS V1.0"));
  EXPECT_EQ(host_.program_modes(), std::vector<int>{0x03});
  EXPECT_EQ(final_mode_, 0x12);
  EXPECT_EQ(LinesStartingWith(log_file(), "0 1 "), 2) << "the menu bar came back";
}

TEST_F(MainLoop, ManualRunsWhenPresent) {
  companions_ = true;
  host_.ThenScan(hw::scan::kRight);
  host_.ThenScan(hw::scan::kDown);
  host_.ThenKey('\r');
  host_.ThenKeyCode(27, hw::scan::kEscape);  // leaves the manual
  // From Datei the first Left reaches "≡" and the second wraps to Beenden.
  host_.ThenScan(hw::scan::kLeft);
  host_.ThenScan(hw::scan::kLeft);
  host_.ThenKey('\r');
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Showed("GRAFMESS V1.0 - Handbuch"));
  EXPECT_EQ(host_.program_modes(), std::vector<int>{0x03});
  EXPECT_EQ(final_mode_, 0x12);
}

// Same path to the manual's entry as with the program present, but Enter is not accepted: the menu
// bar count stays 1, whereas the introduction without its program still costs a second pass.
TEST_F(MainLoop, ManualIsDisabledWithoutItsProgram) {
  host_.ThenScan(hw::scan::kRight);
  host_.ThenScan(hw::scan::kDown);
  host_.ThenKey('\r');
  host_.ThenScan(hw::scan::kLeft);
  host_.ThenScan(hw::scan::kLeft);
  host_.ThenKey('\r');
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(host_.program_modes().empty());
  EXPECT_EQ(LinesStartingWith(log_file(), "0 1 "), 1);
}

}  // namespace
