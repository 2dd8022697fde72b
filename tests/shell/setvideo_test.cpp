/*
 * Checks the choice of a video mode step by step: probe answers become a word of adapter flags,
 * the flags a display code, and the code a BIOS mode with its configuration entries. One table
 * holds the expected value of each step and feeds both the separate functions and a run of
 * SETVIDEO on an emulated VGA. The remaining tests read the probes from the emulated machine and
 * settle when SETVIDEO resets the mouse and how it fails on a mode the adapter lacks.
 */
#include "shell/setvideo.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/mouse.h"
#include "gfx/ui_config.h"
#include "hw/mouse_driver.h"
#include "hw/pc.h"
#include "shell_host.h"

namespace {

using shell::AdapterProbes;

// AL = 1Ah is the BIOS's sign that it knows the display combination call; BL is then 08h for a
// colour VGA, 07h for a monochrome one. The CRT port is separate because the two can disagree: 08h
// with port 3B4h must give flag 10h, not 20h.
AdapterProbes Vga(uint8_t display, uint16_t crt_port) {
  AdapterProbes p;
  p.combination_al = p.second_combination_al = 0x1A;
  p.combination_bl = p.second_combination_bl = display;
  p.crt_port = crt_port;
  return p;
}

// The BIOS call for EGA information takes BL = 10h, so the 0 here stands for a BIOS that answered.
// BH is 0 for colour and 1 for mono, and CL holds the switch setting.
AdapterProbes Ega(uint8_t bh, uint8_t cl, uint16_t crt_port = 0x3D4) {
  AdapterProbes p;
  p.ega_bl = 0x00;
  p.ega_bh = bh;
  p.ega_cl = cl;
  p.crt_port = crt_port;
  return p;
}

AdapterProbes WithRetrace(AdapterProbes p) {
  p.retrace_toggled = true;
  return p;
}

AdapterProbes WithEgaDisplayCombination(AdapterProbes p, uint8_t display) {
  p.combination_al = p.second_combination_al = 0x1A;
  p.combination_bl = p.second_combination_bl = display;
  return p;
}

struct AdapterCase {
  const char* name;
  AdapterProbes probes;
  uint16_t flags;
  int display_code;
  // What SETVIDEO then does: BIOS mode (-1 none) and entries 31, 71, 72 afterwards.
  int mode;
  // Differs from display_code in two cases: 7 becomes 8, and 1 becomes 5.
  int code_after;
  int cell_height;
  int save_paragraph;
};

constexpr int kKept = 0x1234;  // the value entries 71 and 72 hold before SETVIDEO

// A mode of -1 does not mean that all entries stay: HerculesAlone sets no mode, yet its cell
// height becomes 14 while entry 72 keeps its value.
const AdapterCase kAdapterCases[] = {
    {"VgaColour", Vga(0x08, 0x3D4), 0x20, 8, 0x12, 8, 16, 0xAA00},
    {"VgaColourOnMonoCrt", Vga(0x08, 0x3B4), 0x10, 7, 0x11, 8, 16, 0xAA00},
    {"VgaMono", Vga(0x07, 0x3B4), 0x10, 7, 0x11, 8, 16, 0xAA00},
    {"VgaMonoOnColourCrt", Vga(0x07, 0x3D4), 0x200, 8, 0x12, 8, 16, 0xAA00},
    {"VgaReportingEga", WithEgaDisplayCombination(Ega(0, 0x09), 0x04), 0x08, 5, 0x10, 5, 14,
     0xA800},
    {"HerculesBesideVga", WithRetrace(Vga(0x08, 0x3D4)), 0x21, 8, 0x12, 8, 16, 0xAA00},
    {"HerculesBesideEga", WithRetrace(Ega(0, 0x09)), 0x09, 5, 0x10, 5, 14, 0xA800},
    {"EgaMono", Ega(1, 0x0B, 0x3B4), 0x04, 1, 0x0F, 5, 14, 0xA800},
    {"Ega200Lines", Ega(0, 0x07), 0x100, 0, -1, 0, kKept, kKept},
    {"EgaMono200LinesOnMonoCrt", Ega(1, 0x06, 0x3B4), 0x00, 0, -1, 0, kKept, kKept},
    {"HerculesAlone", WithRetrace(Ega(1, 0x07, 0x3B4)), 0x01, 2, -1, 2, 14, kKept},
    {"Cga", AdapterProbes{}, 0x02, 6, 0x06, 6, 8, kKept},
    {"EgaMono200LinesOnColourCrt", Ega(1, 0x06), 0x02, 6, 0x06, 6, 8, kKept},
    {"McgaMono", Vga(0x0B, 0x3D4), 0x40, 0, -1, 0, kKept, kKept},
    {"McgaColour", Vga(0x0C, 0x3D4), 0x80, 0, -1, 0, kKept, kKept},
    {"MonochromeTextAdapter", AdapterProbes{.crt_port = 0x3B4}, 0x00, 0, -1, 0, kKept, kKept},
};

class AdapterDecision : public testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterDecision, ProbesGiveFlagsCodeAndMode) {
  const AdapterCase& c = GetParam();
  EXPECT_EQ(shell::AdapterFlags(c.probes), c.flags);
  // Takes the flags from the row, not from the call above, so a wrong flag word fails once and
  // does not spoil the later checks.
  EXPECT_EQ(shell::DisplayCodeFromFlags(c.flags), c.display_code);
  const shell::VideoSetting setting = shell::VideoSettingFor(c.display_code);
  EXPECT_EQ(setting.mode, c.mode);
  EXPECT_EQ(setting.display_code, c.code_after);
}

// SETVIDEO on a VGA, which can show every mode of the table.
TEST_P(AdapterDecision, SetVideoWritesTheEntriesOfItsMode) {
  const AdapterCase& c = GetParam();
  test::TestMachine machine(hw::PcConfig{}, shell_test::kScriptKeys);
  hw::Pc& pc = machine.pc;
  gfx::UiConfig(gfx::kDisplayCode) = static_cast<int16_t>(c.display_code);
  gfx::UiConfig(gfx::kCellHeight) = kKept;
  gfx::UiConfig(gfx::kSaveParagraph) = kKept;
  gfx::UiConfig(gfx::kMouseStatus) = 0;
  shell::SETVIDEO();
  EXPECT_EQ(pc.video_mode(), c.mode >= 0 ? c.mode : 0x03);
  EXPECT_EQ(gfx::UiConfig(gfx::kDisplayCode), c.code_after);
  EXPECT_EQ(gfx::UiConfig(gfx::kCellHeight), static_cast<int16_t>(c.cell_height));
  // The entry is a signed 16-bit word, so the expected value needs the same cast: AA00h is 43520
  // as an int but -22016 in the entry.
  EXPECT_EQ(gfx::UiConfig(gfx::kSaveParagraph), static_cast<int16_t>(c.save_paragraph));
}

INSTANTIATE_TEST_SUITE_P(Table, AdapterDecision, testing::ValuesIn(kAdapterCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// With several bits set, one wins: 200h over 10h, 10h over 08h, 08h over 04h, and 04h or 02h over
// 01h. The bits of 1C0h (100h, 80h, 40h) give no code, hence 0.
TEST(AdapterDecision, BitOrderOfTheDisplayCode) {
  EXPECT_EQ(shell::DisplayCodeFromFlags(0x210), 8);
  EXPECT_EQ(shell::DisplayCodeFromFlags(0x18), 7);
  EXPECT_EQ(shell::DisplayCodeFromFlags(0x0C), 5);
  EXPECT_EQ(shell::DisplayCodeFromFlags(0x05), 1);
  EXPECT_EQ(shell::DisplayCodeFromFlags(0x03), 6);
  EXPECT_EQ(shell::DisplayCodeFromFlags(0x1C0), 0);
}

// The probes of the emulated machine, for each display it can pretend to be.
struct MachineCase {
  hw::Adapter adapter;
  uint16_t flags;
  // -1 when the driver is there. A Hercules has flags 01h with or without it, so only this value
  // tells the two apart.
  int driver;
};

class MachineProbes : public testing::TestWithParam<MachineCase> {};

TEST_P(MachineProbes, DetectAdapterReadsTheMachine) {
  test::TestMachine machine(shell_test::OnAdapter(GetParam().adapter), shell_test::kScriptKeys);
  EXPECT_EQ(shell::DetectAdapter(), GetParam().flags);
  EXPECT_EQ(shell::HerculesDriverPresent(), GetParam().driver);
}

INSTANTIATE_TEST_SUITE_P(Adapters, MachineProbes,
                         testing::Values(MachineCase{hw::Adapter::kVga, 0x20, 0},
                                         MachineCase{hw::Adapter::kVgaMono, 0x10, 0},
                                         MachineCase{hw::Adapter::kEga, 0x08, 0},
                                         MachineCase{hw::Adapter::kEgaMono, 0x04, 0},
                                         MachineCase{hw::Adapter::kCga, 0x02, 0},
                                         MachineCase{hw::Adapter::kHercules, 0x01, 0},
                                         MachineCase{hw::Adapter::kHerculesDriver, 0x01, -1},
                                         MachineCase{hw::Adapter::kMcga, 0x80, 0},
                                         MachineCase{hw::Adapter::kNone, 0x00, 0}),
                         [](const auto& row) {
                           return std::string(shell_test::AdapterCaseName(row.param.adapter));
                         });

// A left-button press the driver counts until its next reset.
int LeftPressesCounted(hw::Pc& pc) {
  hw::Regs regs;
  // Function 5 returns in BX the presses of the button passed in BX and clears that count, so a
  // second call would find 0.
  regs.ax = 5;
  regs.bx = 0;
  pc.Int33(regs);
  return regs.bx;
}

TEST(SetVideo, ResetsTheMouseAgainOnlyWhenADriverAnsweredBefore) {
  // The driver answers in both passes and only entry 73 differs. With 0 the press made before
  // SETVIDEO is still counted; with -1 the reset has wiped it out.
  for (const int status : {0, -1}) {
    test::TestMachine machine(hw::PcConfig{}, shell_test::kScriptKeys);
    hw::Pc& pc = machine.pc;
    int reset_status = 0;
    gfx::MouseReset(reset_status);
    ASSERT_EQ(reset_status, -1);
    pc.mouse().HostButton(0, true);
    pc.mouse().HostButton(0, false);
    gfx::UiConfig(gfx::kDisplayCode) = 8;
    gfx::UiConfig(gfx::kMouseStatus) = static_cast<int16_t>(status);
    shell::SETVIDEO();
    EXPECT_EQ(LeftPressesCounted(pc), status == 0 ? 1 : 0) << "entry 73 = " << status;
    EXPECT_EQ(gfx::UiConfig(gfx::kMouseStatus), status);
  }
}

TEST(SetVideo, AModeTheAdapterLacksIsAnIllegalFunctionCall) {
  test::TestMachine machine(shell_test::OnAdapter(hw::Adapter::kCga), shell_test::kScriptKeys);
  // SETVIDEO goes by this entry and not by the adapter, so code 8 makes it ask a CGA for mode 12h.
  gfx::UiConfig(gfx::kDisplayCode) = 8;
  try {
    shell::SETVIDEO();
    FAIL() << "mode 12h on a CGA";
  } catch (const hw::RuntimeFault& fault) {
    EXPECT_EQ(fault.code, hw::kIllegalFunctionCall);
  }
}

}  // namespace
