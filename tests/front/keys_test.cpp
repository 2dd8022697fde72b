/*
 * Checks the table between key names and BIOS keystrokes in both directions: each row's name is
 * looked up, its character, scan code and Alt flag are compared, and the keystroke found must turn
 * back into exactly the same name. Two further tests cover letter case and names that must be
 * refused.
 */
#include "front/keys.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace front {
namespace {

struct KeyCase {
  const char* name;
  // The character is 0 for keys that type none and for Alt keys; the scan code alone tells those
  // apart.
  uint8_t ascii, scan;
  bool alt;
};

class KeyName : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyName, GivesTheBiosKeystrokeAndBack) {
  const KeyCase& c = GetParam();
  const auto key = KeyFromName(c.name);
  // Fatal, because the lines below dereference the key.
  ASSERT_TRUE(key) << c.name;
  EXPECT_EQ(key->ascii, c.ascii) << c.name;
  EXPECT_EQ(key->scan, c.scan) << c.name;
  EXPECT_EQ(key->alt, c.alt) << c.name;
  EXPECT_EQ(NameOfKey(*key), c.name);
}

// Umlauts and the sharp s carry their DOS code page bytes, not Unicode values: ä is 0x84, though
// its code point is 0xE4.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyName,
    testing::Values(KeyCase{"a", 'a', 0x1E, false}, KeyCase{"Q", 'Q', 0x10, false},
                    KeyCase{"7", '7', 0x08, false}, KeyCase{" ", ' ', 0x39, false},
                    KeyCase{".", '.', 0x34, false}, KeyCase{"ä", 0x84, 0x28, false},
                    KeyCase{"Ö", 0x99, 0x27, false}, KeyCase{"ü", 0x81, 0x1A, false},
                    KeyCase{"ß", 0xE1, 0x0C, false}, KeyCase{"Enter", 0x0D, 0x1C, false},
                    KeyCase{"Esc", 0x1B, 0x01, false}, KeyCase{"Backspace", 0x08, 0x0E, false},
                    KeyCase{"Tab", 0x09, 0x0F, false}, KeyCase{"Up", 0, 0x48, false},
                    KeyCase{"Down", 0, 0x50, false}, KeyCase{"Left", 0, 0x4B, false},
                    KeyCase{"Right", 0, 0x4D, false}, KeyCase{"Home", 0, 0x47, false},
                    KeyCase{"End", 0, 0x4F, false}, KeyCase{"PgUp", 0, 0x49, false},
                    KeyCase{"PgDn", 0, 0x51, false}, KeyCase{"Ins", 0, 0x52, false},
                    KeyCase{"Del", 0, 0x53, false}, KeyCase{"F1", 0, 0x3B, false},
                    KeyCase{"F10", 0, 0x44, false}, KeyCase{"Alt+D", 0, 0x20, true},
                    KeyCase{"Alt+1", 0, 0x78, true}, KeyCase{"Alt+0", 0, 0x81, true}),
    [](const auto& row) { return "Key_" + test::SpelledName(row.param.name); });

TEST(KeyName, NamesAreCaseBlindButCharactersAreNot) {
  EXPECT_EQ(KeyFromName("enter"), KeyFromName("Enter"));
  EXPECT_EQ(KeyFromName("alt+d"), KeyFromName("Alt+D"));
  EXPECT_NE(KeyFromName("a"), KeyFromName("A"));
}

// A blank is named by the character itself, so "Space" is refused; a raw tab is refused too,
// though the name "Tab" exists.
TEST(KeyName, UnknownNamesAndUntypeableCharacters) {
  for (const char* name : {"", "Enter2", "F11", "Alt+", "Alt+-", "Space", "€", "\x7f", "\t"}) {
    EXPECT_FALSE(KeyFromName(name)) << name;
  }
}

}  // namespace
}  // namespace front
