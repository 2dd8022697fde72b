/*
 * Drives the pull-down menu one poll at a time and compares what it leaves behind: logged text,
 * pixels, menu and item, key string and state. A call with state 1 draws the bar and leaves 3,
 * with which the tests go on polling. A choice or a cancel turns that into 4, and a call with 4
 * starts afresh. State 5 closes the menu and puts the screen back, while state 0 runs the whole
 * dialogue in a single call. The layout helpers are checked from the tables alone.
 */
#include "ui/pulldnms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/keyboard.h"
#include "menu_fixture.h"
#include "ui/msgbox.h"
#include "ui/pulldnms_layout.h"

namespace ui_test {
namespace {

using Lines = std::vector<std::string>;
// Pixel lines per text row, so the bar covers y 0 to 15 and the first item's row starts at y 16.
constexpr int kH = 16;

// Cutting at the log's real length keeps a short log from being read past its end; the comparison
// then fails normally.
std::vector<std::string> Head(const Lines& lines, size_t count) {
  return Lines(lines.begin(), lines.begin() + static_cast<long>(std::min(count, lines.size())));
}

// A log entry is pixel line, column and text. The 80 blanks clear the bar, the titles follow, and
// the highlighted title is drawn over its plain one last.
TEST_F(MenuTest, StartDrawsTheBarAndHighlightsTheSystemMenu) {
  Start();
  EXPECT_EQ(Log(), (Lines{"0 1 " + std::string(80, ' '), "0 4 ≡", "0 7 Datei", "0 14 Diagramm",
                          "0 24 Tools", "0 31 Beenden", "0 3  ≡ "}));
  EXPECT_EQ(state_, 3);
  EXPECT_EQ(Code(), 1);
  EXPECT_EQ(key_, "");
  EXPECT_TRUE(PointerVisible());
}

TEST(MenuLayout, HighlightedTitlesCoverTheirColumns) {
  const ui::MenuTextTable text = ProgramMenuText();
  const ui::MenuFlagsTable flags{};
  struct Case {
    int column;
    int menu;
  };
  // A highlight takes one column on either side of its title: "Datei" starts in column 7 with 5
  // letters and covers 6 to 12. Neighbouring highlights touch, so no column between 3 and 38 is
  // without a title.
  for (const Case& c :
       {Case{2, -1}, Case{3, 0}, Case{5, 0}, Case{6, 1}, Case{12, 1}, Case{13, 2}, Case{22, 2},
        Case{23, 3}, Case{29, 3}, Case{30, 4}, Case{38, 4}, Case{39, -1}}) {
    EXPECT_EQ(ui::menu::TitleAt(text, flags, c.column), c.menu) << c.column;
  }
}

TEST(MenuLayout, TitleGapsComeFromTheFlags) {
  const ui::MenuTextTable text = ProgramMenuText();
  ui::MenuFlagsTable flags{};
  // The flag widens the gap before title 2 and so moves the later titles too: 7 + 5 letters + 2 +
  // 3 = 17 instead of 14, and title 4 goes from 31 to 34.
  flags[0][2] = 3;
  EXPECT_EQ(ui::menu::TitleStart(text, flags, 1), 7);
  EXPECT_EQ(ui::menu::TitleStart(text, flags, 2), 17);
  EXPECT_EQ(ui::menu::TitleStart(text, flags, 4), 34);
}

TEST_F(MenuTest, OpeningDateiDrawsTitleBoxAndItems) {
  FillColour(1);
  Start();
  MarkLog();
  Scan(hw::scan::kRight);
  EXPECT_EQ(Head(Log(), 5), (Lines{"0 3  ≡ ", "0 6  Datei ", "17 8 Diagramm einlesen",
                                   "33 8 Handbuch einsehen", "17 6   Diagramm einlesen  "}));
  EXPECT_EQ(Code(), 11);
  // The next free paragraph follows from the saved image: 24 bytes times 48 lines is 1152 bytes,
  // or 48h paragraphs from AB00h, plus one.
  EXPECT_EQ(gfx::UiConfig(gfx::kSaveParagraph), static_cast<int16_t>(0xAB49));
  // The highlighted title on blue, the next title's gap on the bar's white.
  EXPECT_EQ(Pixel(5 * 8, 5), 1);
  EXPECT_EQ(Pixel(11 * 8 + 7, 5), 1);
  EXPECT_EQ(Pixel(12 * 8, 5), 15);
  // Box columns 6..26 in white, frame one pixel outside it, shadow in column 27.
  EXPECT_EQ(Pixel(8 * 5 - 2, 40), 1);
  EXPECT_EQ(Pixel(8 * 5 - 1, 40), 0);
  EXPECT_EQ(Pixel(8 * 5, 40), 15);
  EXPECT_EQ(Pixel(8 * 26 - 1, 40), 15);
  EXPECT_EQ(Pixel(8 * 26, 40), 0);
  EXPECT_EQ(Pixel(8 * 26 + 3, 40), 0);
  EXPECT_EQ(Pixel(8 * 26 + 3, 2 * kH - 7), 1);
  EXPECT_EQ(Pixel(8 * 27, 40), 1);
  // Two items end at y 48, and the shadow reaches eight lines further, to y 56.
  EXPECT_EQ(Pixel(100, 3 * kH + 8), 0);
  EXPECT_EQ(Pixel(100, 3 * kH + 9), 1);
  EXPECT_TRUE(PointerVisible());
}

TEST_F(MenuTest, ArrowsWrapAroundTheItems) {
  Start();
  Scan(hw::scan::kRight);
  MarkLog();
  Scan(hw::scan::kDown);
  // A move draws the old item plain and then the new one highlighted, both with two blanks on
  // either side to fill the box width.
  EXPECT_EQ(Log(), (Lines{"17 6   Diagramm einlesen  ", "33 6   Handbuch einsehen  "}));
  Scan(hw::scan::kDown);
  EXPECT_EQ(item_, 1);
  Scan(hw::scan::kUp);
  EXPECT_EQ(item_, 2);
  Scan(hw::scan::kUp);
  EXPECT_EQ(item_, 1);
  EXPECT_EQ(state_, 3);
}

TEST_F(MenuTest, LeftAndRightWrapAroundTheMenus) {
  Start();
  // Left from menu 0 wraps to menu 4, whose drop-down opens with item 1 chosen, hence 41.
  Scan(hw::scan::kLeft);
  EXPECT_EQ(Code(), 41);
  EXPECT_EQ(Log().back(), "17 30   EXIT - Rückkehr zu DOS  ");
  Scan(hw::scan::kRight);
  EXPECT_EQ(Code(), 1);
  EXPECT_EQ(Log().back(), "0 3  ≡ ");
  for (int m : {1, 2, 3, 4, 0}) {
    Scan(hw::scan::kRight);
    EXPECT_EQ(menu_, m);
  }
}

TEST_F(MenuTest, SeparatorsAreDrawnAndSkipped) {
  text_[1][1] = "Alpha";
  text_[2][1] = "-";
  text_[3][1] = "Beta";
  text_[4][1] = "Gamma";
  Start();
  Scan(hw::scan::kRight);
  // The line in the middle of the separator's row, across the box.
  EXPECT_EQ(Pixel(8 * 5, 3 * kH - kH / 2), 0);
  // The longest item has 5 letters, and two blanks on either side make the box 9 columns wide, 6
  // to 14. This is its last pixel.
  EXPECT_EQ(Pixel(8 * 14 - 1, 3 * kH - kH / 2), 0);
  EXPECT_EQ(Pixel(8 * 8, 3 * kH - kH / 2 - 1), 15);
  struct Step {
    uint8_t scan;
    int item;
  };
  // From item 1 the steps pass over item 2 both ways and also wrap: down gives 3, 4, 1 and up
  // gives 4, 3, 1.
  for (const Step& s :
       {Step{hw::scan::kDown, 3}, Step{hw::scan::kDown, 4}, Step{hw::scan::kDown, 1},
        Step{hw::scan::kUp, 4}, Step{hw::scan::kUp, 3}, Step{hw::scan::kUp, 1},
        Step{hw::scan::kEnd, 4}, Step{hw::scan::kHome, 1}}) {
    Scan(s.scan);
    EXPECT_EQ(item_, s.item);
  }
  // The separator's own character must not work as its hot letter.
  Key('-');
  EXPECT_EQ(item_, 1);
  EXPECT_EQ(state_, 3);
}

TEST_F(MenuTest, HotLettersChooseEnabledItems) {
  Start();
  Scan(hw::scan::kRight);
  Scan(hw::scan::kRight);  // Diagramm
  Key('p');
  EXPECT_EQ(key_, "\r");
  EXPECT_EQ(state_, 4);
  EXPECT_EQ(Code(), 23);

  flags_[2][2] = 1;  // "Messen" disabled: its letter is not found
  // The choice left state 4, so the menu has to be started again before it can take another key.
  Call(4);
  Key('m');
  EXPECT_EQ(key_, "m");
  EXPECT_EQ(state_, 3);
  EXPECT_EQ(Code(), 21);
  Scan(hw::scan::kEnd);
  Key('K');  // the search goes on from item 1 after the last item
  EXPECT_EQ(Code(), 21);
  EXPECT_EQ(state_, 4);
}

TEST_F(MenuTest, AltWithALetterActsAsTheLetter) {
  Start();
  Scan(hw::scan::kRight);
  pc().keyboard().SetAlt(true);
  // Scan code 68h is also the character 'h', which would choose "Handbuch einsehen" if the second
  // byte of the key string were taken for a letter.
  Scan(0x68);  // Alt+F1: no letter in the key map, ignored
  EXPECT_EQ(key_, std::string("\0h", 2));
  EXPECT_EQ(state_, 3);
  EXPECT_EQ(Code(), 11);
  Scan(hw::scan::OfCharacter('h'));
  EXPECT_EQ(key_, "\r");
  EXPECT_EQ(state_, 4);
  EXPECT_EQ(Code(), 12);
}

TEST(MenuLayout, AltKeyMap) {
  struct Case {
    int scan;
    int code;
  };
  for (const Case& c :
       {Case{16, 'Q'}, Case{30, 'A'}, Case{50, 'M'}, Case{44, 'Z'}, Case{120, '1'}, Case{129, '0'},
        Case{11, ' '}, Case{0, 0}, Case{51, 0}, Case{104, 0}, Case{170, 0}}) {
    EXPECT_EQ(ui::menu::AltKeyCode(c.scan), c.code) << c.scan;
  }
}

TEST_F(MenuTest, EnterOnADisabledItemChoosesNothing) {
  Start();
  // Three steps right lead from menu 0 to menu 3, whose first item the fixture has disabled. Enter
  // there is swallowed and the menu stays open, but Escape still ends it.
  for (int i = 0; i < 3; ++i) Scan(hw::scan::kRight);  // Tools, item 1 disabled
  Key('\r');
  EXPECT_EQ(key_, "");
  EXPECT_EQ(state_, 3);
  Key('\x1b');
  EXPECT_EQ(key_, "\x1b");
  EXPECT_EQ(state_, 4);
}

TEST_F(MenuTest, DisabledHighlightIsCheckeredOverItsText) {
  Start();
  for (int i = 0; i < 3; ++i) Scan(hw::scan::kRight);
  // Tools: L = 23, text from column 25, 26 characters, on pixel rows 17 to 32.
  int glyph_pixels = 0;
  for (int y = kH + 1; y <= 2 * kH; ++y) {
    // The pattern shifts by one pixel from line to line: 55h on y 17 shades the odd x, AAh on y 18
    // the even ones. Shaded pixels must be blue even where a glyph lies, and the white ones left
    // between them keep the text readable.
    const int mask = (y - kH - 1) % 2 == 0 ? 0x55 : 0xAA;
    for (int x = 8 * 24; x < 8 * 50; ++x) {
      const bool shaded = (mask >> (7 - x % 8)) & 1;
      if (shaded) {
        ASSERT_EQ(Pixel(x, y), 1) << x << ", " << y;
      } else if (Pixel(x, y) == 15) {
        ++glyph_pixels;
      }
    }
  }
  EXPECT_GT(glyph_pixels, 100);
  Scan(hw::scan::kDown);  // enabled item 2: no checkerboard
  int white = 0;
  for (int x = 8 * 24; x < 8 * 25; ++x) white += Pixel(x, 2 * kH + 1 + 5) == 15;
  EXPECT_GT(white, 0);
}

// With no items to move to, arrows and letters draw nothing, but Enter still chooses the menu
// itself, with item 1.
TEST_F(MenuTest, SystemMenuHasNoDropDown) {
  Start();
  MarkLog();
  Scan(hw::scan::kDown);
  Scan(hw::scan::kUp);
  Key('e');
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(Code(), 1);
  Key('\r');
  EXPECT_EQ(key_, "\r");
  EXPECT_EQ(state_, 4);
  EXPECT_EQ(Code(), 1);
}

TEST_F(MenuTest, DraggingFromTheTitleToAnItemChoosesIt) {
  Start();
  // The pointer moves without a poll here, so the next one sees the new position and the pressed
  // button together.
  pc().mouse().HostMove(8 * 7 + 3, 5);
  Button(true);
  EXPECT_EQ(menu_, 1);
  MouseAt(8 * 7 + 3, kH + 6);
  EXPECT_EQ(item_, 1);
  Button(false);
  EXPECT_EQ(key_, "\r");
  EXPECT_EQ(state_, 4);
  EXPECT_EQ(Code(), 11);
}

TEST_F(MenuTest, ReleaseOverTheSecondItemChoosesIt) {
  Start();
  Scan(hw::scan::kRight);
  // x 160 is column 21, inside the box columns 6 to 26, and y 38 lies in the second item's row.
  pc().mouse().HostMove(8 * 20, 2 * kH + 6);
  Button(true);
  EXPECT_EQ(item_, 2);
  EXPECT_EQ(state_, 3);
  Button(false);
  EXPECT_EQ(state_, 4);
  EXPECT_EQ(Code(), 12);
}

TEST_F(MenuTest, ReleaseAwayFromTheMenuCancels) {
  Start();
  pc().mouse().HostMove(300, 300);
  Button(true);
  EXPECT_EQ(state_, 3);
  Button(false);
  EXPECT_EQ(key_, "\x1b");
  EXPECT_EQ(state_, 4);
}

// A click on the open menu's title leaves it open, whereas on "≡", which has nothing to drop down,
// the release already counts as the choice.
TEST_F(MenuTest, ClicksOnTitles) {
  Start();
  Scan(hw::scan::kRight);
  pc().mouse().HostMove(8 * 8, 5);  // "Datei", already open
  Button(true);
  Button(false);
  EXPECT_EQ(key_, "");
  EXPECT_EQ(state_, 3);
  pc().mouse().HostMove(8 * 3, 5);  // "≡"
  Button(true);
  EXPECT_EQ(menu_, 0);
  Button(false);
  EXPECT_EQ(key_, "\r");
  EXPECT_EQ(state_, 4);
  EXPECT_EQ(Code(), 1);
}

TEST_F(MenuTest, ReleaseOverASeparatorChoosesNothing) {
  text_[1][1] = "Alpha";
  text_[2][1] = "-";
  text_[3][1] = "Beta";
  Start();
  Scan(hw::scan::kRight);
  pc().mouse().HostMove(8 * 8, kH + 6);
  Button(true);
  // Dragging onto the separator leaves the highlight on item 1, yet the release must not choose
  // that item, since the pointer is no longer over it.
  MouseAt(8 * 8, 2 * kH + 6);
  EXPECT_EQ(item_, 1);
  Button(false);
  EXPECT_EQ(key_, "");
  EXPECT_EQ(state_, 3);
}

TEST_F(MenuTest, RightButtonCancelsOnceReleased) {
  Start();
  pc().mouse().HostButton(1, true);
  // The release is scheduled 50 ms ahead, so the single poll below has to wait for it; otherwise
  // the held button could cancel again later.
  ButtonAfter(50, 1, false);
  const int64_t start_ms = host().elapsed_ms();
  Call(3);
  EXPECT_EQ(key_, "\x1b");
  EXPECT_EQ(state_, 4);
  EXPECT_GE(host().elapsed_ms() - start_ms, 50);
  EXPECT_EQ(pc().mouse().buttons(), 0);
}

TEST_F(MenuTest, DropDownNearColumnEightyMovesLeft) {
  FillColour(1);
  // Fifty letters and four blanks need 54 columns, which from column 30 would end at 83. The box
  // moves to 26 to 79, which leaves column 80 for the shadow.
  text_[1][4] = std::string(50, 'x');
  Start();
  Scan(hw::scan::kLeft);
  const Lines log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "0 30  Beenden "), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "17 28 " + std::string(50, 'x')), log.end());
  // Box columns 26..79, frame one pixel outside it, shadow in column 80.
  EXPECT_EQ(Pixel(8 * 25 - 2, 20), 1);
  EXPECT_EQ(Pixel(8 * 25 - 1, 20), 0);
  EXPECT_EQ(Pixel(8 * 79, 20), 0);
  EXPECT_EQ(Pixel(8 * 79 + 4, 2 * kH - 7), 1);
  EXPECT_EQ(Pixel(8 * 79 + 4, 2 * kH - 6), 0);
  EXPECT_EQ(Pixel(8 * 79 + 4, 2 * kH + 8), 0);
  for (int y = kH; y <= 2 * kH + 8; ++y) EXPECT_EQ(Pixel(3, y), 1) << y;  // nothing wraps round
}

TEST_F(MenuTest, CloseAndMessageBoxRestoreTheScreenExactly) {
  FillPattern();
  const auto before = Screen();
  Start();
  Scan(hw::scan::kRight);
  // Bar row image at AA00h, drop-down image (column 5, line 16, 24 bytes, 48 lines) at AB00h.
  for (int i = 0; i < 80 * kH; ++i) ASSERT_EQ(Planes(16 * 0xA00 + i), before[size_t(i)]) << i;
  // The saved area is wider than the box of columns 6 to 26, because frame and shadow must be
  // restored as well: 24 bytes from column 5 reach column 28.
  for (int line = 0; line < 3 * kH; ++line) {
    for (int j = 0; j < 24; ++j) {
      ASSERT_EQ(Planes(16 * 0xB00 + 24 * line + j), before[size_t(80 * (kH + line) + 4 + j)]);
    }
  }
  const auto with_menu = Screen();
  gfx::Locate(2, 1);
  // The message box opens over the menu and saves its own background, so it must not overwrite the
  // images the menu needs for closing.
  ui::MSGBOX("Datei nicht gefunden", 46);
  ui::MSGBOX("", 46);
  EXPECT_EQ(Screen(), with_menu);
  Call(5);
  EXPECT_EQ(state_, 5);
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(PointerVisible());
}

TEST_F(MenuTest, ModalCallEndsWithEnterAndCloses) {
  FillPattern();
  const auto before = Screen();
  menu_ = 1;
  // The call below does not return until the menu is done, so the key has to be scheduled to
  // arrive while it runs.
  KeyAfter(20, 'h');
  Call(0);
  EXPECT_EQ(state_, 0);
  EXPECT_EQ(key_, "\r");
  EXPECT_EQ(Code(), 12);
  EXPECT_EQ(Screen(), before);
}

TEST_F(MenuTest, FreshAltPressClosesTheModalMenu) {
  FillPattern();
  const auto before = Screen();
  After(30, [](hw::Pc& m) { m.keyboard().SetAlt(true); });
  Call(0);
  EXPECT_EQ(state_, 0);
  // The string holds one NUL character, which tells this ending apart from Enter, Escape and an
  // empty key.
  EXPECT_EQ(key_, std::string(1, '\0'));
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(PointerVisible());
}

TEST_F(MenuTest, StateFourStartsAfresh) {
  Start();
  Scan(hw::scan::kRight);
  Key('\r');
  ASSERT_EQ(state_, 4);
  MarkLog();
  Call(4);
  EXPECT_EQ(state_, 3);
  const Lines log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "0 1 " + std::string(80, ' '));
  EXPECT_NE(std::find(log.begin(), log.end(), "0 6  Datei "), log.end());
  // The restart redraws everything but keeps the menu that was open, so the selection is again
  // item 1 of menu 1.
  EXPECT_EQ(Code(), 11);
}

}  // namespace
}  // namespace ui_test
