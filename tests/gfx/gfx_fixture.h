// A fresh machine in 640x480 with 16 colours for every test, with direct views of the planes
// and registers that do not go through the code under test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/screen.h"
#include "hw/pc.h"
#include "shell/program_state.h"
#include "support/planes.h"
#include "support/test_host.h"

namespace gfx_test {

inline hw::PcConfig DefaultConfig() {
  return test::TestMachine::DefaultConfig();
}

class MachineTest : public ::testing::Test {
 protected:
  explicit MachineTest(hw::PcConfig config = DefaultConfig())
      : config_(config), pc_(config_, &host_), scope_(pc_) {
    shell::ResetProgramState();
  }

  void SetUp() override { gfx::SetVideoMode(0x12); }

  // The colour of pixel (x, y) straight from the four planes.
  int Pixel(int x, int y) { return test::PixelColour(pc_.vga(), x, y); }
  void SetPixel(int x, int y, int colour) { test::SetPixelColour(pc_.vga(), x, y, colour); }
  // Every pixel a different-looking colour, so that any stray write shows.
  void FillPattern(int first_line = 0, int lines = 480) {
    for (int y = first_line; y < first_line + lines; ++y) {
      for (int x = 0; x < 640; ++x) SetPixel(x, y, (x * 7 + y * 3) % 16);
    }
  }
  // All four planes of the whole 64 KB, to compare before and after.
  std::vector<uint32_t> Memory() {
    std::vector<uint32_t> all(hw::Vga::kPlaneBytes);
    for (int i = 0; i < hw::Vga::kPlaneBytes; ++i) {
      all[static_cast<size_t>(i)] = pc_.vga().Planes(static_cast<uint16_t>(i));
    }
    return all;
  }
  // The register state every drawing routine leaves behind.
  void ExpectIdleRegisters() {
    EXPECT_EQ(pc_.vga().Graphics(hw::kGraphicsMode), 0x00);
    EXPECT_EQ(pc_.vga().Graphics(hw::kBitMask), 0xFF);
    EXPECT_EQ(pc_.vga().Graphics(hw::kDataRotate), 0x00);
    EXPECT_EQ(pc_.vga().Graphics(hw::kEnableSetReset), 0x00);
    EXPECT_EQ(pc_.vga().Sequencer(hw::kMapMask), 0x0F);
  }

  hw::PcConfig config_;
  test::TestHost host_;
  hw::Pc pc_;
  hw::MachineScope scope_;
};

}  // namespace gfx_test
