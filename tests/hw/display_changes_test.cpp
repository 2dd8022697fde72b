// The count of changes to what the monitor shows, by which a front end presents only a
// changed picture: whatever changes the picture moves it; what cannot change it leaves it.
#include <gtest/gtest.h>

#include <functional>

#include "hw/pc.h"
#include "support/test_host.h"

namespace {

// Sets the four general registers and drops the results, since these tests look at the machine and
// not at the answers.
void Int10(hw::Pc& pc, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  hw::Regs regs;
  regs.ax = ax;
  regs.bx = bx;
  regs.cx = cx;
  regs.dx = dx;
  pc.Int10(regs);
}

// `action` runs in `mode` on a new machine; `changes` says whether the counter must differ
// afterwards, not by how much.
struct ChangeCase {
  const char* name;
  uint8_t mode;
  std::function<void(hw::Pc&)> action;
  bool changes;
};

TEST(DisplayChanges, MoveExactlyWhenThePictureMayChange) {
  // Reads and queries must leave the counter alone. So must the register write, which sets the bit
  // mask: it affects later writes to memory but no pixel that is already there.
  const ChangeCase cases[] = {
      {"plane write", 0x12, [](hw::Pc& pc) { pc.Poke(hw::kVideoSegment, 100, 0xFF); }, true},
      {"plane run", 0x12, [](hw::Pc& pc) { pc.PokeRun(hw::kVideoSegment, 0, 0x0F, 80); }, true},
      {"palette register", 0x12, [](hw::Pc& pc) { Int10(pc, 0x1000, 0x0301); }, true},
      {"DAC register", 0x12, [](hw::Pc& pc) { Int10(pc, 0x1010, 1, 0x3F00, 0x3F00); }, true},
      {"mode set", 0x12, [](hw::Pc& pc) { Int10(pc, 0x0010); }, true},
      {"text memory", 0x03, [](hw::Pc& pc) { pc.Poke(hw::kCgaSegment, 0, 'A'); }, true},
      {"teletype", 0x03, [](hw::Pc& pc) { Int10(pc, 0x0E41, 0x0007); }, true},
      {"character output", 0x03, [](hw::Pc& pc) { Int10(pc, 0x0941, 0x0007, 1); }, true},
      {"CGA memory", 0x04, [](hw::Pc& pc) { pc.Poke(hw::kCgaSegment, 0x2000, 0xFF); }, true},
      {"plane read", 0x12, [](hw::Pc& pc) { pc.Peek(hw::kVideoSegment, 100); }, false},
      {"four plane read", 0x12, [](hw::Pc& pc) { pc.PeekFourPlanes(100); }, false},
      {"register write", 0x12, [](hw::Pc& pc) { pc.OutW(hw::kGraphicsIndexPort, 0xFF08); }, false},
      {"ordinary memory", 0x12, [](hw::Pc& pc) { pc.Poke(0x1000, 0, 1); }, false},
      {"mode query", 0x12, [](hw::Pc& pc) { Int10(pc, 0x0F00); }, false},
      {"clock read", 0x12, [](hw::Pc& pc) { pc.TimeOfDay(); }, false},
  };
  for (const ChangeCase& c : cases) {
    test::TestMachine m;
    Int10(m.pc, c.mode);
    // Taken after the mode set, because a mode set moves the counter itself.
    const uint64_t before = m.pc.display_changes();
    c.action(m.pc);
    EXPECT_EQ(m.pc.display_changes() != before, c.changes) << c.name;
  }
}

TEST(ShownLine, IsTheLastLineTheTeletypePrintedSinceTheModeSet) {
  test::TestMachine m;
  Int10(m.pc, 0x0003);
  // Function 0Eh goes in AH and the character in AL; the cast keeps a negative char from filling
  // AH with ones.
  for (char c : std::string("first\r\nsecond\r\nthi")) Int10(m.pc, 0x0E00 | uint8_t(c), 7);
  // "thi" has no line end yet, so the last finished line still counts.
  EXPECT_EQ(m.pc.shown_line(), "second");
  Int10(m.pc, 0x0003);
  EXPECT_EQ(m.pc.shown_line(), "") << "a mode set clears the screen and the line";
  for (char c : std::string("unfinished")) Int10(m.pc, 0x0E00 | uint8_t(c), 7);
  // With no finished line since the mode set, the text printed so far is returned instead, so a
  // prompt without a line end is not lost.
  EXPECT_EQ(m.pc.shown_line(), "unfinished");
}

}  // namespace
