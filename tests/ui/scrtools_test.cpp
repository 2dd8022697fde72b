/*
 * Checks the status line, the waits for a key or click, the emptying of the keyboard buffer and
 * the fitting of text to a width. Input is either pushed before a call or scheduled to arrive
 * while the call blocks, and elapsed time then shows which event ended the wait. The midnight
 * tests repeat two pauses while the time of day starts over at zero.
 */
#include "ui/scrtools.h"

#include <gtest/gtest.h>

#include <string>

#include "hw/keyboard.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// One timer tick in seconds, about 0.055. A pause measured in ticks can end up to one tick early,
// so the lower time limits allow for it.
constexpr double kTick = 1.0 / 18.2065;

using StatusLineTest = UiTest;

TEST_F(StatusLineTest, EmptyTextKeepsTheBarThatIsShown) {
  ui::StatusLine("Messen");
  const auto before = Screen();
  MarkLog();
  // The empty string means "leave the bar alone"; clearing it takes a single blank.
  ui::StatusLine("");
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(Log().empty());
}

TEST_F(StatusLineTest, SingleBlankDrawsAnEmptyFramedBar) {
  FillColour(4);
  ui::StatusLine(" ");
  EXPECT_EQ(Log(), std::vector<std::string>{"464 40  "});
  // Fill from y 463 across x 1..639, frame one pixel inside, on rows 464 and 479.
  EXPECT_EQ(Pixel(0, 470), 4);
  EXPECT_EQ(Pixel(1, 463), 15);
  EXPECT_EQ(Pixel(639, 470), 15);
  EXPECT_EQ(Pixel(1, 470), 15);
  EXPECT_EQ(Pixel(2, 470), 1);
  EXPECT_EQ(Pixel(638, 470), 1);
  EXPECT_EQ(Pixel(300, 464), 1);
  EXPECT_EQ(Pixel(300, 479), 1);
  EXPECT_EQ(Pixel(300, 470), 15);
  EXPECT_EQ(Pixel(300, 462), 4);
}

TEST_F(StatusLineTest, TextIsCentredOnRowThirty) {
  const std::string longest(79, 'x');
  ui::StatusLine(longest);
  ui::StatusLine("Messen");
  ui::StatusLine("Kalibrieren");
  // The start column is 40 less half the length, rounded down: 40 - 3 = 37 for "Messen", 40 - 5 =
  // 35 for "Kalibrieren", and 40 - 39 = 1 for the longest text.
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"464 1 " + longest, "464 37 Messen", "464 35 Kalibrieren"}));
}

using WaitForEnterTest = UiTest;

TEST_F(WaitForEnterTest, KeysTypedAheadAreDiscarded) {
  // If this early Enter counted, the wait would end before the second one at 0.1 s; the 0.2 s is
  // the pause that follows the accepted key.
  PushKey('\r');
  KeyAfter(100, '\r');
  ui::WaitForEnter();
  EXPECT_GE(Seconds(), 0.1 + 0.2 - kTick);
}

TEST_F(WaitForEnterTest, IgnoresEscapeAndTheRightButton) {
  KeyAfter(20, '\x1b');
  ButtonAfter(30, 1, true);
  ButtonAfter(60, 1, false);
  KeyAfter(100, '\r');
  ui::WaitForEnter();
  EXPECT_GE(Seconds(), 0.1 + 0.2 - kTick);
  EXPECT_LT(Seconds(), 0.5);
}

TEST_F(WaitForEnterTest, HeldLeftButtonEndsItAndAnswersOnlyOneWait) {
  ButtonAfter(10, 0, true);
  ButtonAfter(500, 0, false);
  ui::WaitForEnter();
  // The button is taken when it goes down, and the wait ends after it has come up again.
  EXPECT_GE(Seconds(), 0.5 + 0.2 - kTick);
  EXPECT_LT(Seconds(), 0.9);
  // Only this key may end the second wait, so a lower limit of 0.3 s shows that the earlier click
  // is used up.
  KeyAfter(300, '\r');
  const double second_start = Seconds();
  ui::WaitForEnter();
  EXPECT_GE(Seconds() - second_start, 0.3 + 0.2 - kTick);
}

using WaitKeyOrClickTest = UiTest;

TEST_F(WaitKeyOrClickTest, ReturnsKeyStrings) {
  std::string key = "old";
  PushScan(hw::scan::kUp);
  ui::WaitKeyOrClick(key);
  // The length is given because the string starts with a NUL, at which a plain literal would end.
  EXPECT_EQ(key, std::string("\0H", 2));
  KeyAfter(50, 'j');
  ui::WaitKeyOrClick(key);
  EXPECT_EQ(key, "j");
}

TEST_F(WaitKeyOrClickTest, ButtonsGiveEscapeOrEnterAndResetTheDriver) {
  struct Case {
    int buttons;
    std::string key;
  };
  // The numbers are button masks, 1 for left and 2 for right; with both down, the right button's
  // Enter wins.
  for (const Case& c : {Case{1, "\x1b"}, Case{2, "\r"}, Case{3, "\r"}}) {
    // The previous round's driver reset hid the pointer, so it is shown again to make the check
    // below meaningful.
    gfx::MouseShow();
    After(10, [c](hw::Pc& m) {
      for (int b = 0; b < 2; ++b) m.mouse().HostButton(b, (c.buttons & (1 << b)) != 0);
    });
    After(40, [](hw::Pc& m) {
      m.mouse().HostButton(0, false);
      m.mouse().HostButton(1, false);
    });
    std::string key;
    const int64_t start_ms = host().elapsed_ms();
    ui::WaitKeyOrClick(key);
    EXPECT_EQ(key, c.key) << c.buttons;
    EXPECT_GE(host().elapsed_ms() - start_ms, 40) << "returns once the buttons are up";
    EXPECT_FALSE(PointerVisible()) << "a driver reset hides the pointer";
  }
}

TEST_F(WaitKeyOrClickTest, OneClickAnswersOneWait) {
  ButtonAfter(10, 0, true);
  ButtonAfter(300, 0, false);
  std::string key;
  ui::WaitKeyOrClick(key);
  EXPECT_EQ(key, "\x1b");
  // The first click is released at 300 ms, and the second wait must answer with this key and not
  // with another Escape.
  KeyAfter(100, 'n');
  ui::WaitKeyOrClick(key);
  EXPECT_EQ(key, "n");
}

using PauseAndFlushKeysTest = UiTest;

TEST_F(PauseAndFlushKeysTest, WaitsAQuarterSecondThenEmptiesTheBuffer) {
  const double start = gfx::Timer();
  const double begin = Seconds();
  // One key arrives during the pause and one is there before it; both must be gone, so the buffer
  // is emptied after the waiting.
  KeyAfter(100, 'x');
  PushKey('a');
  ui::PauseAndFlushKeys(start);
  EXPECT_GE(Seconds() - begin, 0.25 - kTick);
  EXPECT_GE(gfx::SecondsSince(start), 0.25);
  EXPECT_TRUE(pc().keyboard().empty());
}

// The time of day starts 50 ms before midnight, so that every pause runs across it.
class MidnightTest : public UiTest {
 protected:
  MidnightTest() : UiTest(LateConfig()) {}
  static hw::PcConfig LateConfig() {
    hw::PcConfig config = test::TestMachine::DefaultConfig();
    config.start_seconds = 86400.0 - 0.05;
    return config;
  }
};

// The tick count rolls over at 1800B0h, so the day's last tick lasts about 0.14 s: a time of day
// read in it may lie that much before the true time.
constexpr double kLastTickOfDay = 0.15;

TEST_F(MidnightTest, WaitForEnterPauseEnds) {
  KeyAfter(40, '\r');  // after the 20 reads that empty the buffer
  ui::WaitForEnter();
  EXPECT_GE(Seconds(), 0.04 + 0.2 - kLastTickOfDay);
  // Without allowance for the clock's return to zero, the elapsed time would turn negative at
  // midnight and the pause would run far past this limit.
  EXPECT_LT(Seconds(), 0.5);
}

TEST_F(MidnightTest, PauseAndFlushKeysEnds) {
  const double start = gfx::Timer();
  ui::PauseAndFlushKeys(start);
  EXPECT_GE(Seconds(), 0.25 - kLastTickOfDay);
  EXPECT_LT(Seconds(), 0.5);
}

using DiscardKeysTest = UiTest;

TEST_F(DiscardKeysTest, ReadsExactlyCountKeys) {
  // Four keys are queued and three discarded, so the one left shows that the count is neither
  // exceeded nor missed.
  for (char c : std::string("abcd")) PushKey(c);
  ui::DiscardKeys(3);
  EXPECT_EQ(gfx::InKey(), "d");
}

TEST(FitText, PadsOrCuts) {
  struct Case {
    std::string text;
    int width;
    std::string fitted;
  };
  // Short text is filled with blanks on the right, long text loses its end, and a width of 0
  // leaves nothing.
  const Case cases[] = {
      {"1.25", 10, "1.25      "},
      {"123456789012", 10, "1234567890"},
      {"", 10, "          "},
      {"abc", 3, "abc"},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::FitText(c.text, c.width), c.fitted) << c.text;
}

}  // namespace
}  // namespace ui_test
