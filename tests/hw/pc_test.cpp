#include "hw/pc.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "hw/keyboard.h"
#include "hw/mouse_driver.h"
#include "support/test_host.h"

namespace {

hw::PcConfig StartingAt(double seconds) {
  hw::PcConfig config = test::TestMachine::DefaultConfig();
  config.start_seconds = seconds;
  return config;
}

TEST(Clock, TicksAndTimeOfDayFollowProgramTime) {
  test::TestMachine m(StartingAt(12 * 3600.0));
  // The read polls first: 1 ms of program time. 43200.001 s of 86400 s is 786520.02 of
  // 0x1800B0 ticks.
  EXPECT_EQ(m.pc.PeekDW(hw::kBiosDataSegment, hw::kBiosTimerTicks), 786520u);
  m.host.Advance(1.0);
  EXPECT_EQ(m.pc.PeekDW(hw::kBiosDataSegment, hw::kBiosTimerTicks), 786538u);
  // The start of tick 786538, after one more poll (still in the same tick).
  EXPECT_DOUBLE_EQ(m.pc.TimeOfDay(), 786538 * (86400.0 / 0x1800B0));
  EXPECT_EQ(m.host.polls(), 3);
}

TEST(Clock, WrapsAtMidnight) {
  test::TestMachine m(StartingAt(86399.5));
  m.host.Advance(1.0);
  // 86400.501 s is 0.501 s after midnight: 9.12 ticks.
  EXPECT_EQ(m.pc.PeekDW(hw::kBiosDataSegment, hw::kBiosTimerTicks), 9u);
  test::TestMachine late(StartingAt(86399.99));
  EXPECT_LT(late.pc.PeekDW(hw::kBiosDataSegment, hw::kBiosTimerTicks), hw::kTicksPerDay);
}

// Every tick lasts 86400 s / 0x1800B0 = 54.9 ms, the last one of the day too, so that the
// count restarts exactly at midnight.
TEST(Clock, TicksKeepTheirLengthAcrossMidnight) {
  test::TestMachine m(StartingAt(86399.0));
  uint32_t tick = m.pc.PeekDW(hw::kBiosDataSegment, hw::kBiosTimerTicks);
  int64_t tick_start_ms = -1;
  std::vector<std::pair<uint32_t, int64_t>> lengths;  // tick, its length in ms
  while (m.host.elapsed_ms() < 2000) {
    const uint32_t now = m.pc.PeekDW(hw::kBiosDataSegment, hw::kBiosTimerTicks);
    if (now == tick) continue;
    if (tick_start_ms >= 0) lengths.emplace_back(tick, m.host.elapsed_ms() - tick_start_ms);
    if (now == 0) {
      EXPECT_EQ(m.host.elapsed_ms(), 1000);  // midnight, to the millisecond
    }
    tick = now;
    tick_start_ms = m.host.elapsed_ms();
  }
  ASSERT_GT(lengths.size(), 30u);
  bool saw_last_tick = false;
  for (const auto& [number, ms] : lengths) {
    EXPECT_TRUE(ms == 54 || ms == 55) << "tick " << number << " lasted " << ms << " ms";
    saw_last_tick = saw_last_tick || number == hw::kTicksPerDay - 1;
  }
  EXPECT_TRUE(saw_last_tick);
}

// A wait on the time of day, as the program makes them (a start time, then the difference with
// a day added once the clock has wrapped), lasts as long across midnight as at noon.
TEST(Clock, AWaitAcrossMidnightKeepsItsLength) {
  for (const double start : {43200.0, 86399.8, 86399.9, 86399.95, 86399.99}) {
    test::TestMachine m(StartingAt(start));
    const double t0 = m.pc.TimeOfDay();
    const int64_t begin_ms = m.host.elapsed_ms();
    for (;;) {
      double passed = m.pc.TimeOfDay() - t0;
      if (passed < 0) passed += 86400.0;
      if (passed >= 0.25) break;
    }
    const int64_t waited_ms = m.host.elapsed_ms() - begin_ms;
    EXPECT_GE(waited_ms, 250 - 55) << "from " << start;
    EXPECT_LE(waited_ms, 250 + 55) << "from " << start;
  }
}

TEST(Clock, EveryByteOfTheCountIsAPoll) {
  test::TestMachine m;
  for (uint16_t i = 0; i < 4; ++i) m.pc.Peek(hw::kBiosDataSegment, hw::kBiosTimerTicks + i);
  EXPECT_EQ(m.host.polls(), 4);
  m.pc.Peek(hw::kBiosDataSegment, 0x0049);  // other BIOS data is not
  EXPECT_EQ(m.host.polls(), 4);
}

TEST(Keyboard, AltFlagIsSeenAtTheRead) {
  test::TestMachine m;
  m.host.Then([](hw::Pc& pc) { pc.keyboard().SetAlt(true); });
  EXPECT_EQ(m.pc.Peek(hw::kBiosDataSegment, hw::kBiosKeyboardFlags) & 0x08, 0x08);
  m.host.Then([](hw::Pc& pc) { pc.keyboard().SetAlt(false); });
  EXPECT_EQ(m.pc.Peek(hw::kBiosDataSegment, hw::kBiosKeyboardFlags) & 0x08, 0x00);
}

TEST(Keyboard, InKeyPollsForTheKey) {
  test::TestMachine m;
  m.host.ThenKey('x');
  EXPECT_EQ(m.pc.InKey(), "x");
  EXPECT_EQ(m.pc.InKey(), "");
  m.host.ThenScan(hw::scan::kUp);
  EXPECT_EQ(m.pc.InKey(), std::string("\0\x48", 2));
}

TEST(Ports, GraphicsAndSequencerRegistersReadBack) {
  test::TestMachine m;
  hw::Pc& pc = m.pc;
  pc.OutW(hw::kGraphicsIndexPort, 0x5A08);
  pc.OutW(hw::kSequencerIndexPort, 0x0302);
  EXPECT_EQ(pc.In(hw::kGraphicsIndexPort), hw::kBitMask);
  EXPECT_EQ(pc.In(hw::kGraphicsDataPort), 0x5A);
  EXPECT_EQ(pc.In(hw::kSequencerDataPort), 0x03);
  EXPECT_EQ(pc.vga().Graphics(hw::kBitMask), 0x5A);
  EXPECT_EQ(pc.In(0x3C0), 0xFF);
  EXPECT_EQ(pc.In(0x0060), 0xFF);
}

TEST(Ports, RetraceBitTogglesOnlyOnHercules) {
  for (hw::Adapter adapter : {hw::Adapter::kVga, hw::Adapter::kHercules}) {
    hw::PcConfig config = test::TestMachine::DefaultConfig();
    config.adapter = adapter;
    test::TestMachine m(config);
    const uint8_t first = m.pc.In(hw::kMonoCrtStatusPort) & 0x80;
    const uint8_t second = m.pc.In(hw::kMonoCrtStatusPort) & 0x80;
    EXPECT_EQ(first != second, adapter == hw::Adapter::kHercules);
  }
}

TEST(Memory, PlanesThroughA000AndWrapAtOneMegabyte) {
  test::TestMachine m;
  hw::Pc& pc = m.pc;
  pc.Poke(hw::kVideoSegment, 0x10, 0xA5);  // write mode 0, all planes
  EXPECT_EQ(pc.vga().Planes(0x10), 0xA5A5A5A5u);
  pc.PokeW(0x1000, 0xFFFF, 0x1234);  // the offset wraps within the segment
  EXPECT_EQ(pc.Peek(0x1000, 0x0000), 0x12);
  EXPECT_EQ(pc.PeekW(0x1000, 0xFFFF), 0x1234);
  pc.Poke(0xFFFF, 0x0010, 0x77);  // FFFF:0010 wraps to 0000:0000
  EXPECT_EQ(pc.memory()[0], 0x77);
  pc.Poke(0xF000, 0x0000, 0x11);  // ROM
  EXPECT_EQ(pc.Peek(0xF000, 0x0000), 0x00);
}

TEST(Mouse, StateBufferLivesAtEsDx) {
  test::TestMachine m;
  hw::Pc& pc = m.pc;
  hw::Regs regs;
  pc.Int33(regs);  // reset
  pc.mouse().HostMove(100, 50);
  regs = {};
  regs.ax = 0x16;
  regs.es = 0x3000;
  regs.dx = 0x0020;
  pc.Int33(regs);
  bool written = false;
  for (uint16_t i = 0; i < hw::MouseDriver::kStateSize; ++i) {
    written = written || pc.Peek(0x3000, static_cast<uint16_t>(0x20 + i)) != 0;
  }
  EXPECT_TRUE(written);
  pc.mouse().HostMove(300, 300);
  regs = {};
  regs.ax = 0x17;
  regs.es = 0x3000;
  regs.dx = 0x0020;
  pc.Int33(regs);
  EXPECT_EQ(pc.mouse().x(), 100);
  EXPECT_EQ(pc.mouse().y(), 50);
}

TEST(Mouse, SavingIntoRomWritesNothing) {
  test::TestMachine m;
  hw::Regs regs;
  regs.ax = 0x16;
  regs.es = 0xC000;
  regs.dx = 0x1000;  // over the font
  const uint8_t before = m.pc.Peek(0xC000, 0x1000 + 0xDB * 16);
  m.pc.Int33(regs);
  EXPECT_EQ(m.pc.Peek(0xC000, 0x1000 + 0xDB * 16), before);
}

TEST(Dos, CommandLineIsCutTo126Characters) {
  hw::PcConfig config = test::TestMachine::DefaultConfig();
  config.command_line = std::string(200, 'x');
  test::TestMachine m(config);
  EXPECT_EQ(m.pc.DosCommandLine().size(), 126u);
}

TEST(Machine, ScopeInstallsAndRestores) {
  test::TestMachine outer;
  EXPECT_EQ(&hw::Machine(), &outer.pc);
  {
    test::TestMachine inner;
    EXPECT_EQ(&hw::Machine(), &inner.pc);
  }
  EXPECT_EQ(&hw::Machine(), &outer.pc);
}

}  // namespace
