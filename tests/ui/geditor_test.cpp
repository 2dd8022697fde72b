/*
 * These tests drive the two line editors, `InputField` and `GEDITOR`, the way a user would: keys
 * go into the emulated keyboard buffer, the editor runs until a key ends it, and then text, ending
 * key and cursor position are compared. In the table tests the keys are queued before the call,
 * because the editor only returns once it has read an ending key. The blink test schedules keys
 * and pixel samples on the clock instead. Insert mode outlives a call, so the table loops reset
 * the editor before each case.
 */
#include "ui/geditor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/cp437.h"
#include "hw/keyboard.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

namespace scan = hw::scan;

// `ascii` and `scan` are pushed as one pair; an `ascii` of 0 marks an extended key, which only its
// scan code identifies.
struct Named {
  std::string_view name;
  uint8_t ascii;
  uint8_t scan;
};
constexpr Named kNamedKeys[] = {
    {"Enter", 0x0D, scan::kEnter}, {"Esc", 0x1B, scan::kEscape}, {"Bksp", 0x08, scan::kBackspace},
    {"Tab", 0x09, scan::kTab},     {"^A", 0x01, 0x1E},           {"F1", 0, scan::kF1},
    {"Left", 0, scan::kLeft},      {"Right", 0, scan::kRight},   {"Home", 0, scan::kHome},
    {"End", 0, scan::kEnd},        {"Up", 0, scan::kUp},         {"Down", 0, scan::kDown},
    {"Ins", 0, scan::kInsert},     {"Del", 0, scan::kDelete},
};

// Pushes keys written as code page 437 characters and {Name} for the others.
void PushKeys(hw::Pc& pc, std::string_view keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != '{') {
      test::TestHost::PushKey(pc, keys[i]);
      continue;
    }
    // The name lies between the braces: in "7{Enter}" i is 1 and close is 7, so five characters
    // are taken. Setting i to `close` afterwards lets the loop's ++i step past the brace.
    const size_t close = keys.find('}', i);
    const std::string_view name = keys.substr(i + 1, close - i - 1);
    bool known = false;
    for (const Named& k : kNamedKeys) {
      if (k.name == name) {
        ASSERT_TRUE(pc.keyboard().Push(k.ascii, k.scan));
        known = true;
      }
    }
    // A misspelt name fails here instead of silently dropping a key. ASSERT leaves only this
    // function, so the calling test still goes on.
    ASSERT_TRUE(known) << name;
    i = close;
  }
}

class EditorTest : public UiTest {
 protected:
  static constexpr int kRow = 5;
  static constexpr int kColumn = 10;
  // `text` is a copy that `InputField` edits in place, so the caller's case stays unchanged and
  // the edited field is the return value.
  std::string Field(std::string text, int width, std::string_view keys, int& key) {
    PushKeys(pc(), keys);
    ui::InputField(text, kRow, kColumn, width, key);
    return text;
  }
};

TEST_F(EditorTest, InputFieldEditsThroughTheKeyboard) {
  struct Case {
    std::string text;
    int width;
    std::string keys;
    std::string result;
    int key;
  };
  // Results are in capitals and padded with blanks to the width. Backspace depends on the mode:
  // with the cursor on C of "ABCD", overwrite mode blanks the B ("A CD"), while insert mode pulls
  // the rest left ("ACD ").
  const Case cases[] = {
      {"", 2, "7{Enter}", "7 ", 13},
      {"ABCDEF", 3, "{Enter}", "ABC", 13},  // cut to the field
      {"", 3, "abcx{Enter}", "XBC", 13},    // typing into the last place restarts at 1
      {"ABC", 3, "{Bksp}x{Enter}", "XBC", 13},
      {"ABC", 3, "{Left}x{Enter}", "XBC", 13},
      {"ABC", 3, "{Right}{Right}{Right}x{Enter}", "XBC", 13},
      {"ABC", 3, "{Right}{Right}{Home}x{Enter}", "XBC", 13},
      {"ABC", 3, "{Ins}x{Enter}", "XAB", 13},  // insert mode drops the last character
      {"ABCD", 4, "{Right}{Del}{Enter}", "ACD ", 13},
      {"ABCD", 4, "{Ins}{Right}{Right}{Bksp}{Enter}", "ACD ", 13},
      {"ABCD", 4, "{Right}{Right}{Bksp}{Enter}", "A CD", 13},
      {"ABCD", 4, "{Right}{Right}{Bksp}x{Enter}", "AXCD", 13},  // the cursor is on the blank
      {"AB", 5, "{End}x{Enter}", "ABX  ", 13},
      {"ABCDE", 5, "{End}x{Enter}", "ABCDX", 13},
      {"AB", 2, "{Right}{Up}", "AB", ui::kKeyUp},
      {"AB", 2, "x{Esc}", "XB", 27},
      {"ABC", 3, "{Right}{Down}x{Enter}", "XBC", 13},
      {"ABC", 3, "{Right}{Tab}x{Enter}", "XBC", 13},
      {"ABC", 3, "{Right}{F1}x{Enter}", "XBC", 13},
      {"ABC", 3, "{Right}{^A}x{Enter}", "XBC", 13},
      {"", 10, hw::Cp437("äöüéåæñçßz{Enter}"), hw::Cp437("ÄÖÜÉÅÆÑÇßZ"), 13},
  };
  for (const Case& c : cases) {
    // Without this, a case with a single {Ins} would leave insert mode on, and the overwrite
    // Backspace cases after it would close the gap instead of leaving a blank.
    ui::ResetEditorState();
    int key = 0;
    EXPECT_EQ(Field(c.text, c.width, c.keys, key), c.result) << c.keys;
    EXPECT_EQ(key, c.key) << c.keys;
    EXPECT_TRUE(pc().keyboard().empty()) << c.keys;
  }
}

TEST_F(EditorTest, GeditorStartsAtTheTextCursorAndReportsWhereItLeft) {
  struct Case {
    std::string buffer;
    int start;  // text cursor column - field column + 1
    std::string keys;
    std::string result;
    int key;
    int position;
  };
  // Positions count from 1; 0 and length + 1 mean the cursor left the field at that side. So "x"
  // typed in the last place of "ABC" ends the edit by itself, with key 'x' and position 4. {End}
  // goes one past the last non-blank, but no further than the last place.
  const Case cases[] = {
      {"ABCDE", 3, "x{Enter}", "ABxDE", 13, 4},  // no capitals here
      {"ABC", 9, "x", "ABx", 'x', 4},            // start limited to the last place
      {"ABC", 0, "x{Enter}", "xBC", 13, 2},      // and to the first
      {"ABC", 1, "{Bksp}", "ABC", 8, 0},
      {"ABC", 1, "{Left}", "ABC", ui::kKeyLeft, 0},
      {"ABC", 3, "{Right}", "ABC", ui::kKeyRight, 4},
      {"AB   ", 1, "{End}{Enter}", "AB   ", 13, 3},
      {"ABCDE", 1, "{End}{Enter}", "ABCDE", 13, 5},
      {"     ", 4, "{End}{Enter}", "     ", 13, 1},
      {"ABC", 3, "{Del}{Enter}", "AB ", 13, 3},
      {"ABC", 2, "{Down}", "ABC", -80, 2},
      {"ABC", 2, "{Esc}", "ABC", 27, 2},
  };
  for (const Case& c : cases) {
    ui::ResetEditorState();
    PushKeys(pc(), c.keys);
    std::string buffer = c.buffer;
    int key = 0;
    // -1 is a value no case expects, since 0 is a valid result.
    int position = -1;
    // `GEDITOR` is given only the field's column, so the text cursor must be placed first; start 3
    // puts it in column 12.
    gfx::Locate(kRow, kColumn + c.start - 1);
    ui::GEDITOR(buffer, kColumn, key, position);
    EXPECT_EQ(buffer, c.result) << c.keys;
    EXPECT_EQ(key, c.key) << c.keys;
    EXPECT_EQ(position, c.position) << c.keys;
  }
}

// The calls build on each other, so their order matters: the first {Ins} turns insert mode on
// (-1), "y" in the second field still pushes "CD" right, and the next {Ins} turns it off (0).
TEST_F(EditorTest, InsertModeStaysForTheNextField) {
  int key = 0;
  EXPECT_EQ(Field("AB", 2, "{Ins}x{Enter}", key), "XA");
  EXPECT_EQ(ui::EditorInsertMode(), -1);
  EXPECT_EQ(Field("CDE", 3, "y{Enter}", key), "YCD");
  EXPECT_EQ(Field("CDE", 3, "{Ins}y{Enter}", key), "YDE");
  EXPECT_EQ(ui::EditorInsertMode(), 0);
}

TEST_F(EditorTest, InputFrameIsAWhiteFieldInAOnePixelFrame) {
  FillPattern();
  ui::InputFrame(16, 60, 2, 1, 0);
  // Row 16, column 60 begins at pixel (472, 240), as (60 - 1) * 8 and (16 - 1) * 16, and two cells
  // are 16 pixels wide. The scan goes three pixels beyond the ring to prove the background pattern
  // is untouched.
  for (int y = 236; y <= 259; ++y) {
    for (int x = 468; x <= 491; ++x) {
      const bool inside = x >= 472 && x <= 487 && y >= 240 && y <= 255;
      const bool ring = !inside && x >= 471 && x <= 488 && y >= 239 && y <= 256;
      const int expected = inside ? 15 : ring ? 0 : (x + y) % 16;
      ASSERT_EQ(Pixel(x, y), expected) << x << "," << y;
    }
  }
}

// The cursor blinks while the editor waits and is gone when it returns: the field then holds
// exactly its text on white.
TEST_F(EditorTest, CursorBlinksAndLeavesOnlyTheText) {
  FillPattern();
  ui::InputFrame(kRow, kColumn, 4, 1, 0);
  const int x = (kColumn - 1) * 8;
  const int y = (kRow - 1) * 16 + 3;
  std::vector<int> bar;    // overwrite cursor: 3 pixels at the left of the first cell
  std::vector<int> block;  // beyond the bar, reached only by the insert cursor
  // All samples and keys must be scheduled before `InputField`, which holds control until Enter at
  // 6000 ms. Sample i is taken at 50 * (i + 1) ms, so 0 to 58 precede the first key.
  for (int ms = 50; ms < 6000; ms += 50) {
    After(ms, [&, x, y](hw::Pc&) {
      bar.push_back(Pixel(x + 2, y));
      block.push_back(Pixel(x + 9, y));
    });
  }
  KeyAfter(3000, 'k');
  // Typing 'k' moves the cursor to the second cell; Left brings it back to the first, so that the
  // insert cursor is measured at the same place as the bar.
  After(3001, [](hw::Pc& m) { m.keyboard().Push(0, hw::scan::kLeft); });
  After(3002, [](hw::Pc& m) { m.keyboard().Push(0, hw::scan::kInsert); });
  KeyAfter(6000, '\r');
  std::string text = "    ";
  int key = 0;
  ui::InputField(text, kRow, kColumn, 4, key);
  EXPECT_EQ(text, "K   ");
  const auto count = [](const std::vector<int>& v, size_t from, size_t to, int colour) {
    int n = 0;
    for (size_t i = from; i < to && i < v.size(); ++i) n += v[i] == colour;
    return n;
  };
  // About half a second per phase: shown and hidden several times in each three seconds.
  EXPECT_GE(count(bar, 0, 59, 0), 10);
  EXPECT_GE(count(bar, 0, 59, 15), 10);
  EXPECT_EQ(count(block, 0, 59, 15), 59);  // the overwrite bar stays in its cell
  // Starting at sample 61 (3100 ms) skips the two taken around the key presses. Colour 0 is the
  // cursor shown on white, 15 the cursor hidden.
  EXPECT_GE(count(block, 61, bar.size(), 0), 10);
  EXPECT_GE(count(block, 61, bar.size(), 15), 10);

  const std::vector<uint32_t> after = Screen();
  FillPattern();
  ui::InputFrame(kRow, kColumn, 4, 1, 0);
  // The screen keeps the small letter as typed; only the returned text has the capital.
  gfx::GText(kRow, kColumn, "k   ", gfx::UiConfig(gfx::kTitleColours));
  EXPECT_TRUE(after == Screen());
}

TEST_F(EditorTest, PreserveUiConfigRestoresEntriesFourteenToEightySix) {
  gfx::UiConfigTable& table = gfx::UiConfig();
  // The two fills, 1000 + i and -i, differ at every index, so each entry shows whether it was
  // restored: entry 50 returns to 1050, while entry 13 stays -13.
  for (int i = 0; i < gfx::kUiConfigSize; ++i) table[size_t(i)] = static_cast<int16_t>(1000 + i);
  ui::PreserveUiConfig(0);
  for (int i = 0; i < gfx::kUiConfigSize; ++i) table[size_t(i)] = static_cast<int16_t>(-i);
  ui::PreserveUiConfig(2);  // no such mode
  EXPECT_EQ(table[50], -50);
  ui::PreserveUiConfig(1);
  for (int i = 0; i < gfx::kUiConfigSize; ++i) {
    const int expected = i >= 14 && i <= 86 ? 1000 + i : -i;
    EXPECT_EQ(table[size_t(i)], expected) << i;
  }
  // The copy went with its restore; a second restore has nothing to put back.
  table[50] = 7;
  ui::PreserveUiConfig(1);
  EXPECT_EQ(table[50], 7);
}

}  // namespace
}  // namespace ui_test
