/*
 * Pins the type-ahead buffer: Push queues a character with its scan code, and TakeKeyString
 * removes the oldest key and returns it as a string. The Alt state is kept apart from that queue.
 */
#include "hw/keyboard.h"

#include <gtest/gtest.h>

namespace {

using hw::Keyboard;

TEST(KeyboardTest, KeyStringsAreEmptyOneCharacterOrZeroAndScanCode) {
  Keyboard keyboard;
  EXPECT_EQ(keyboard.TakeKeyString(), "");
  keyboard.Push('j', 0x24);
  // Character 0 marks a key that has no character; it is read back as a zero byte followed by the
  // scan code.
  keyboard.Push(0, hw::scan::kUp);
  keyboard.Push(0x84, 0x28);  // an umlaut typed as its code page byte
  EXPECT_EQ(keyboard.TakeKeyString(), "j");
  // The length is given because the string starts with a zero byte and would otherwise be empty.
  EXPECT_EQ(keyboard.TakeKeyString(), std::string("\0\x48", 2));
  EXPECT_EQ(keyboard.TakeKeyString(), "\x84");
  EXPECT_EQ(keyboard.TakeKeyString(), "");
  EXPECT_TRUE(keyboard.empty());
}

TEST(KeyboardTest, FullBufferLosesFurtherKeysAndKeepsTheFirstFifteen) {
  Keyboard keyboard;
  for (int i = 0; i < 15; ++i) {
    EXPECT_TRUE(keyboard.Push(static_cast<uint8_t>('a' + i), 0)) << i;
  }
  // The newest key is the one lost: the loop below still finds a to o in order.
  EXPECT_FALSE(keyboard.Push('z', 0));
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(keyboard.TakeKeyString(), std::string(1, static_cast<char>('a' + i)));
  }
  EXPECT_EQ(keyboard.TakeKeyString(), "");
  EXPECT_TRUE(keyboard.Push('z', 0));  // room again once read
}

TEST(KeyboardTest, ClearDropsTypedAheadKeysButNotAlt) {
  Keyboard keyboard;
  keyboard.SetAlt(true);
  keyboard.Push('x', 0x2D);
  keyboard.Clear();
  EXPECT_EQ(keyboard.TakeKeyString(), "");
  EXPECT_TRUE(keyboard.alt_down());
  keyboard.SetAlt(false);
  EXPECT_FALSE(keyboard.alt_down());
}

TEST(KeyboardTest, ScanCodesOfCharactersFollowTheUsLayout) {
  // Shifted characters share the code of their key, so Q gives 0x10 like q and ! gives 0x02 like
  // 1. A character without a key in the layout gives 0.
  const struct {
    char c;
    uint8_t scan;
  } cases[] = {{'q', 0x10}, {'Q', 0x10}, {'p', 0x19}, {'a', 0x1E}, {'l', 0x26}, {'z', 0x2C},
               {'M', 0x32}, {'1', 0x02}, {'9', 0x0A}, {'0', 0x0B}, {'j', 0x24}, {' ', 0x39},
               {',', 0x33}, {'.', 0x34}, {'-', 0x0C}, {'!', 0x02}, {'\x84', 0}, {'\0', 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(hw::scan::OfCharacter(c.c), c.scan) << "character " << int(c.c);
  }
}

}  // namespace
