/*
 * Drives the list menu as a caller would and compares the selection, the key, the state and the
 * drawn text after each step. Open() places the cursor and calls with state 1, which draws the
 * list and leaves state 3; further calls with 3 each handle pending input, and state 4 reports
 * that the list has closed. State 0 instead runs the whole dialogue in one call. Input goes in
 * through the simulated keyboard and mouse before a poll, and drawing is read back from the text
 * log or the planes.
 */
#include "ui/vertmenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/keyboard.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// Height of a text row in pixels; the log gives y in pixels, so row 6 appears as 80.
constexpr int kH = 16;
constexpr int kLeftButton = 0, kRightButton = 1;

// "BILD0001 PCX", ... : the file chooser's 12-character entries.
std::vector<std::string> Names(int count) {
  // Element 0 stays empty because the menu counts its entries from 1.
  std::vector<std::string> entries(1);
  for (int i = 1; i <= count; ++i) {
    std::string digits = std::to_string(i);
    // Pads to four digits, so count must not exceed 9999: a fifth digit would make the unsigned
    // subtraction wrap.
    digits.insert(0, 4 - digits.size(), '0');
    entries.push_back("BILD" + digits + " PCX");
  }
  return entries;
}

// The file chooser's list: cursor at row 5, column 15, width 12, bottom row 29.
class ListTest : public UiTest {
 protected:
  void Open(std::vector<std::string> entries, int sel = 0) {
    entries_ = std::move(entries);
    sel_ = sel;
    // The list takes its place from the text cursor, so this has to come before the opening call.
    gfx::Locate(5, 15);
    Call(1);
  }
  void Call(int state) {
    // The call writes its result back into state_, so a test that checks state_ sees the menu's
    // answer and not this argument.
    state_ = state;
    int max_row = 29;
    ui::VERTMENU(entries_, sel_, 12, max_row, key_, state_);
  }
  void Poll() { Call(3); }
  void Key(char c) {
    PushKey(c);
    Poll();
  }
  void Scan(uint8_t scan) {
    PushScan(scan);
    Poll();
  }
  void Move(int row, int column) {
    // Aims at the middle of the 8 by 16 character cell: row 7, column 30 gives x 236, y 104.
    pc().mouse().HostMove(8 * (column - 1) + 4, kH * (row - 1) + 8);
  }
  void Button(int button, bool down) {
    pc().mouse().HostButton(button, down);
    Poll();
  }
  // Press and release get a poll each, so the menu sees both changes.
  void ClickAt(int row, int column) {
    Move(row, column);
    Button(kLeftButton, true);
    Button(kLeftButton, false);
  }
  bool Logged(const std::string& line) {
    const std::vector<std::string> log = Log();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  // The text drawn last at a pixel row and column.
  std::string LastText(int y, int column) {
    // The closing blank keeps column 1 from matching column 15. An empty result means that nothing
    // was drawn at that place.
    const std::string prefix = std::to_string(y) + " " + std::to_string(column) + " ";
    std::string found;
    for (const std::string& line : Log()) {
      if (line.rfind(prefix, 0) == 0) found = line.substr(prefix.size());
    }
    return found;
  }

  std::vector<std::string> entries_;
  int sel_ = 0;
  std::string key_;
  int state_ = 0;
};

TEST_F(ListTest, TwentyThreeEntriesFitBetweenRowsSixAndTwentyEightWithoutScrollBar) {
  Open(Names(23));
  const std::string bar(14, ' ');
  EXPECT_TRUE(Logged("64 15 ╔══════════════╗"));
  EXPECT_TRUE(Logged("448 15 ╚══════════════╝"));
  for (int row = 6; row <= 28; ++row) {
    const int y = (row - 1) * kH;
    EXPECT_EQ(LastText(y, 15), "║ ") << row;
    EXPECT_EQ(LastText(y, 30), "║") << row;
  }
  EXPECT_EQ(LastText(80, 17), "BILD0001 PCX ");
  EXPECT_EQ(LastText(432, 17), "BILD0023 PCX ");
  // A highlighted entry is drawn from column 16 with a blank on both sides, a normal one from
  // column 17, so the column tells the two apart.
  EXPECT_EQ(LastText(80, 16), " BILD0001 PCX ");  // the highlight
  EXPECT_EQ(state_, 3);
  EXPECT_EQ(sel_, 1);
}

TEST_F(ListTest, TwentyFourEntriesScrollWithArrowsTrackAndThumbInColumnThirty) {
  Open(Names(24));
  EXPECT_TRUE(Logged("448 15 ╚══════════════╝"));
  EXPECT_EQ(LastText(80, 30), "↑");
  EXPECT_EQ(LastText(432, 30), "↓");
  EXPECT_EQ(LastText(96, 30), "◘");  // FIX(20 * 1 / 23) + 7
  for (int row = 8; row <= 27; ++row) EXPECT_EQ(LastText((row - 1) * kH, 30), "▓") << row;
  EXPECT_EQ(LastText(432, 17), "BILD0023 PCX ");
  // Rows 4 to 30, 18 byte columns, from segment AB00h.
  EXPECT_EQ(gfx::UiConfig(gfx::kSaveParagraph),
            static_cast<int16_t>(0xAB00 + (16 * 26 * 18 + 16) / 16));
}

// The saved region reaches the bottom of row 30, so the shadow below the frame goes with it.
TEST_F(ListTest, EscapeRemovesListAndShadowDownToTheLastScreenRow) {
  FillPattern();
  const std::vector<uint32_t> before = Screen();
  // The pattern must hold colour 1 at this pixel, (243 + 462) % 16, or the shadow check below
  // would prove nothing.
  ASSERT_EQ(Pixel(8 * 30 + 3, 462), 1);
  Open(Names(24));
  EXPECT_EQ(Pixel(8 * 30 + 3, 462), 0);  // colour 1 under the shadow turned black
  EXPECT_NE(Screen(), before);
  Key('\x1b');
  EXPECT_EQ(state_, 4);
  EXPECT_EQ(key_, "\x1b");
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(PointerVisible());
  Call(5);  // a close after Esc changes nothing
  EXPECT_EQ(Screen(), before);
}

struct EdgeCase {
  int count;
  int sel;
  uint8_t scan;
  int expected;
};
class ListEdges : public ListTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(ListEdges, ArrowsAtTheEnds) {
  const EdgeCase& c = GetParam();
  Open(Names(c.count), c.sel);
  Scan(c.scan);
  EXPECT_EQ(sel_, c.expected);
  // Extended keys come back as a zero character followed by the scan code. The list of characters
  // is needed because a C string would end at the zero.
  EXPECT_EQ(key_, std::string({'\0', static_cast<char>(c.scan)}));
  EXPECT_EQ(state_, 3);
}
INSTANTIATE_TEST_SUITE_P(
    Table, ListEdges,
    testing::Values(EdgeCase{5, 1, hw::scan::kUp, 5},    // wraps round
                    EdgeCase{5, 5, hw::scan::kDown, 1},  // wraps round
                    EdgeCase{30, 1, hw::scan::kUp, 1},   // scrolls: stays
                    EdgeCase{30, 30, hw::scan::kDown, 30}, EdgeCase{30, 4, hw::scan::kUp, 3},
                    EdgeCase{30, 1, hw::scan::kHome, 1}, EdgeCase{30, 2, hw::scan::kEnd, 30}),
    // Up_From1_Of5: the key, the entry it starts on, the entries.
    [](const auto& row) {
      const EdgeCase& c = row.param;
      const char* key = c.scan == hw::scan::kUp     ? "Up"
                        : c.scan == hw::scan::kDown ? "Down"
                        : c.scan == hw::scan::kHome ? "Home"
                                                    : "End";
      return std::string(key) + "_From" + std::to_string(c.sel) + "_Of" + std::to_string(c.count);
    });

TEST_F(ListTest, DownOnTheLastVisibleRowScrollsOneEntry) {
  // Entry 23 stands on row 28, the last one, so the step down makes entry 2 the first visible.
  Open(Names(30), 23);
  Scan(hw::scan::kDown);
  EXPECT_EQ(sel_, 24);
  EXPECT_EQ(LastText(80, 17), "BILD0002 PCX");
  EXPECT_EQ(LastText(432, 16), " BILD0024 PCX ");
}

// A separator at an end cannot be selected, and stepping onto it must not leave 1..n.
TEST_F(ListTest, SeparatorsAreWidenedAndSkipped) {
  std::vector<std::string> entries{"", "AAAAAAAAAAAA", "-", "BBBBBBBBBBBB", "-"};
  Open(entries, 1);
  // The menu replaces the dash in the caller's own vector with a line as wide as the list.
  EXPECT_EQ(entries_[2], std::string(12, '\xC4'));
  EXPECT_EQ(entries_[4], std::string(12, '\xC4'));
  Scan(hw::scan::kDown);
  EXPECT_EQ(sel_, 3);
  Scan(hw::scan::kDown);  // only a separator below: the selection stays
  EXPECT_EQ(sel_, 3);
  Scan(hw::scan::kUp);
  EXPECT_EQ(sel_, 1);
  std::vector<std::string> scrolling{"", "-"};
  for (int i = 0; i < 30; ++i) scrolling.push_back("CCCCCCCCCCCC");
  scrolling.push_back("-");
  Open(scrolling, 2);
  EXPECT_EQ(entries_[32], "-");  // not visible when the list was drawn
  Scan(hw::scan::kUp);
  EXPECT_EQ(sel_, 2);
}

TEST_F(ListTest, ALetterSelectsTheNextEntryWithThatInitialAndComesBackInUpperCase) {
  // The search starts behind the selection, wraps round and ignores case, so "pfad" is found too.
  // A letter without a match is still returned, but the selection stays.
  Open({"", "ALPHA    PCX", "PLAN1    PCX", "BETA     PCX", "pfad     PCX", "ZETA     PCX"});
  Key('p');
  EXPECT_EQ(key_, "P");
  EXPECT_EQ(sel_, 2);
  Key('p');
  EXPECT_EQ(sel_, 4);
  Key('P');  // round to the first again
  EXPECT_EQ(sel_, 2);
  Key('q');
  EXPECT_EQ(key_, "Q");
  EXPECT_EQ(sel_, 2);
}

TEST_F(ListTest, ALetterBelowTheVisibleEntriesScrollsItToTheLastRow) {
  std::vector<std::string> entries = Names(40);
  entries[35] = "XRAY     PCX";
  Open(entries);
  Key('x');
  EXPECT_EQ(sel_, 35);
  EXPECT_EQ(LastText(432, 16), " XRAY     PCX ");
  // With 23 visible rows and entry 35 on the last, the first is 35 - 22 = 13.
  EXPECT_EQ(LastText(80, 17), "BILD0013 PCX");
}

TEST_F(ListTest, PageDownKeepsTheRowAndShowsTheNextEntriesOrTheLast) {
  Open(Names(60), 3);
  Scan(hw::scan::kPageDown);
  EXPECT_EQ(sel_, 26);
  EXPECT_EQ(LastText(80, 17), "BILD0024 PCX");
  // The first visible entry goes from 24 to 60 - 22 = 38, and the selection keeps its third row:
  // 38 + 2 = 40. Going back, the first entry is 38 - 23 = 15, then stops at 1.
  Scan(hw::scan::kPageDown);  // 2V + 23 > 60: the last 23
  EXPECT_EQ(sel_, 40);
  EXPECT_EQ(LastText(80, 17), "BILD0038 PCX");
  Scan(hw::scan::kPageUp);
  EXPECT_EQ(sel_, 17);
  Scan(hw::scan::kPageUp);
  EXPECT_EQ(sel_, 3);
}

TEST_F(ListTest, AThousandEntriesScrollToTheEndAndBack) {
  Open(Names(1000));
  Scan(hw::scan::kEnd);
  EXPECT_EQ(sel_, 1000);
  EXPECT_EQ(LastText(432, 16), " BILD1000 PCX ");
  // FIX(20 * 1000 / 999) + 7 is row 27, the last one above the lower arrow.
  EXPECT_EQ(LastText(416, 30), "◘");  // the thumb at the bottom of the track
  Scan(hw::scan::kPageUp);
  EXPECT_EQ(sel_, 977);
  Scan(hw::scan::kHome);
  EXPECT_EQ(sel_, 1);
  EXPECT_EQ(LastText(96, 30), "◘");
}

TEST_F(ListTest, TwoClicksOnOneEntryWithinNineTicksChooseIt) {
  FillPattern();
  const std::vector<uint32_t> before = Screen();
  Open(Names(10));
  // Entry 1 stands on row 6, so row 9 is entry 4.
  ClickAt(9, 20);
  EXPECT_EQ(sel_, 4);
  EXPECT_EQ(state_, 3);
  ClickAt(9, 20);
  // A double click reports the same key as Enter and closes the list.
  EXPECT_EQ(key_, "\r");
  EXPECT_EQ(state_, 4);
  EXPECT_EQ(sel_, 4);
  EXPECT_EQ(Screen(), before);
}

TEST_F(ListTest, SlowClicksOrClicksOnTwoEntriesOnlySelect) {
  Open(Names(10));
  ClickAt(9, 20);
  host().Advance(0.6);  // 11 ticks
  ClickAt(9, 20);
  EXPECT_EQ(state_, 3);
  EXPECT_EQ(key_, "");
  // This follows the last click at once, so only the different entry keeps it from counting as a
  // double click.
  ClickAt(10, 20);
  EXPECT_EQ(state_, 3);
  EXPECT_EQ(sel_, 5);
}

TEST_F(ListTest, RightButtonCancels) {
  Open(Names(10), 3);
  Move(8, 20);
  // The release must be queued before the press, because the poll inside Button() does not return
  // until the button is up.
  ButtonAfter(30, kRightButton, false);
  Button(kRightButton, true);
  EXPECT_EQ(key_, "\x1b");
  EXPECT_EQ(state_, 4);
  EXPECT_EQ(pc().mouse().buttons(), 0);  // the click is over when the list has gone
}

// What the driver still holds of left presses.
int DriverPresses(hw::Pc& pc, int& x) {
  hw::Regs regs;
  // Mouse function 5 returns the number of presses of the button in BX since the last query, and
  // the column of the latest in CX. Asking also resets the count, so a second call would no longer
  // see the same press.
  regs.ax = 0x05;
  regs.bx = 0;
  pc.Int33(regs);
  x = regs.cx;
  return regs.bx;
}

TEST_F(ListTest, APressOutsideIsHandedBackToTheDriver) {
  Open(Names(10), 3);
  // Ten entries end far above row 20 and the frame ends at column 30, so this point lies outside
  // the list.
  Move(20, 60);
  Button(kLeftButton, true);
  int x = 0;
  EXPECT_EQ(DriverPresses(pc(), x), 1);
  EXPECT_EQ(x, 8 * 59 + 4);
}

TEST_F(ListTest, APressOutsideIsDroppedAtTheNextLook) {
  Open(Names(10), 3);
  Move(20, 60);
  Button(kLeftButton, true);
  // The release brings the next poll, and that one discards the press that was handed back.
  Button(kLeftButton, false);
  int x = 0;
  EXPECT_EQ(DriverPresses(pc(), x), 0);
  EXPECT_EQ(sel_, 3);
  EXPECT_EQ(state_, 3);
}

// Holding the button on an arrow: one step at once, the next about six ticks later, then about
// every two.
TEST_F(ListTest, HeldArrowRepeatsAfterSixTicksThenEveryTwo) {
  Open(Names(40));
  Move(28, 30);
  // Set without Button(), which would poll at once and take the first step before its tick could
  // be recorded.
  pc().mouse().HostButton(kLeftButton, true);
  std::vector<int32_t> steps;
  int last = sel_;
  // The limit ends the loop if the arrow never repeats; the size check below then stops the test
  // before the vector is indexed.
  for (int i = 0; i < 5000 && steps.size() < 4; ++i) {
    Poll();
    if (sel_ != last) {
      steps.push_back(gfx::BiosTicks());
      last = sel_;
    }
  }
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[1] - steps[0], 6);
  EXPECT_EQ(steps[2] - steps[1], 2);
  EXPECT_EQ(steps[3] - steps[2], 2);
  // The first step jumps from entry 1 to 24 on the last row, and three more reach 27, with 27 - 22
  // = 5 as the first visible entry.
  EXPECT_EQ(sel_, 27);  // each step scrolled one entry, the selection on the last row
  EXPECT_EQ(LastText(80, 17), "BILD0005 PCX");
}

TEST_F(ListTest, HeldUpArrowAtTheTopOnlyMovesTheSelectionThere) {
  Open(Names(40), 5);
  Move(6, 30);
  pc().mouse().HostButton(kLeftButton, true);
  Poll();
  EXPECT_EQ(sel_, 1);
}

TEST_F(ListTest, DraggingTheThumbScrollsAndAClickOnTheTrackPages) {
  Open(Names(100));
  Move(7, 30);  // the thumb
  Button(kLeftButton, true);
  Move(17, 30);
  Poll();
  // FIX(99 * (17 - 7) / 20) + 1
  EXPECT_EQ(sel_, 50);
  EXPECT_EQ(LastText(80, 17), "BILD0050 PCX");
  EXPECT_EQ(LastText(256, 30), "◘");
  Button(kLeftButton, false);
  EXPECT_EQ(key_, "");
  EXPECT_EQ(sel_, 50);
  ClickAt(25, 30);  // below the thumb
  // 'Q' is 51h, the scan code of Page Down: a click on the track counts as that key and moves the
  // selection 23 entries, from 50 to 73.
  EXPECT_EQ(key_, std::string({'\0', 'Q'}));
  EXPECT_EQ(sel_, 73);
}

TEST_F(ListTest, ModalModeRunsUntilEnter) {
  entries_ = Names(5);
  gfx::Locate(5, 15);
  // The single call below returns only at the end, so all keys are timed beforehand and arrive
  // during its polls. The letter moves from entry 1 to 2, the arrow to 3, and Enter ends the call.
  KeyAfter(5, 'b');
  After(10, [](hw::Pc& m) { test::TestHost::PushScan(m, hw::scan::kDown); });
  KeyAfter(15, '\r');
  Call(0);
  EXPECT_EQ(state_, 0);
  EXPECT_EQ(key_, "\r");
  EXPECT_EQ(sel_, 3);
}

}  // namespace
}  // namespace ui_test
