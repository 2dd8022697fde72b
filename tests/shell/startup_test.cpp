/*
 * Runs the shell's start-up on emulated machines and checks the state it leaves behind: colour
 * entries, configuration, menu tables, mouse and video mode. The colour set depends on the display
 * code and a command-line switch, and is chosen before the switch to 640x480. Adapters without
 * that mode therefore end in a fault with the colours already set, and a Hercules without its
 * driver ends the program after a message and a key press.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "gfx/ui_config.h"
#include "hw/mouse_driver.h"
#include "hw/pc.h"
#include "hw/text_log.h"
#include "picture/grafmess.h"
#include "shell_host.h"
#include "support/case_name.h"

namespace {

using Colours = std::array<int, 5>;  // entries 74 to 78
constexpr Colours kColourSet{0x0F01, 0x0F01, 0x0F00, 0x0F0C, 0x010F};
// Entry 77 is the same in both sets, so the other four tell which one was chosen.
constexpr Colours kMonochromeSet{0x0700, 0x0700, 0x0700, 0x0F0C, 0x000F};

Colours ColourEntries() {
  Colours entries{};
  // Entries are signed words; the mask gives the unsigned value that the sets are written in.
  for (int i = 0; i < 5; ++i) entries[static_cast<size_t>(i)] = gfx::UiConfig(74 + i) & 0xFFFF;
  return entries;
}

struct ColourCase {
  hw::Adapter adapter;
  const char* command_line;
  Colours colours;
};

class StartUpColours : public testing::TestWithParam<ColourCase> {};

TEST_P(StartUpColours, ChoosesTheSetByDisplayCodeAndSwitch) {
  test::TestHost host(shell_test::kScriptKeys);
  hw::PcConfig config;
  config.adapter = GetParam().adapter;
  config.command_line = GetParam().command_line;
  hw::Pc pc(config, &host);
  // StartUp takes no machine as an argument, so the scope has to be in place before the call.
  hw::MachineScope scope(pc);
  shell::StartUp();
  EXPECT_EQ(ColourEntries(), GetParam().colours) << '"' << GetParam().command_line << '"';
  // The monochrome VGA has code 7 when its colours are chosen, yet ends here with code 8 and mode
  // 12h, not the 11h that SETVIDEO gives for code 7.
  EXPECT_EQ(gfx::UiConfig(gfx::kDisplayCode), 8);
  EXPECT_EQ(pc.video_mode(), 0x12);
}

// The switch is a slash directly followed by b in either case, anywhere in the line: even x/bunt
// counts. In "/ B b/" no slash stands right before a b, so the colour set stays.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartUpColours,
    testing::Values(ColourCase{hw::Adapter::kVga, "", kColourSet},
                    ColourCase{hw::Adapter::kVga, "/B", kMonochromeSet},
                    ColourCase{hw::Adapter::kVga, "   /b", kMonochromeSet},
                    ColourCase{hw::Adapter::kVga, "bild.pcx x/bunt", kMonochromeSet},
                    ColourCase{hw::Adapter::kVga, "/ B b/", kColourSet},
                    // A VGA reported by bit 10h has code 7 when the set is chosen.
                    ColourCase{hw::Adapter::kVgaMono, "", kMonochromeSet}),
    [](const auto& row) {
      const std::string_view line = row.param.command_line;
      return std::string(shell_test::AdapterCaseName(row.param.adapter)) + "_" +
             (line.empty() ? "NoCommandLine" : test::SpelledName(line));
    });

TEST(StartUp, FillsTheConfigurationAndTheMenuTables) {
  test::TestMachine machine(hw::PcConfig{}, shell_test::kScriptKeys);
  hw::Pc& pc = machine.pc;
  // These three values differ from the ones expected below, so the checks can pass only if StartUp
  // overwrites them.
  picture::CurrentPicture() = "OTHER.PCX";
  picture::ColourPicture() = 1;
  gfx::UiConfig(40) = 99;
  shell::StartUp();

  EXPECT_EQ(gfx::UiConfig(40), 0) << "the table is created anew";
  EXPECT_EQ(gfx::UiConfig(gfx::kShadowColour), 1);
  EXPECT_EQ(gfx::UiConfig(gfx::kCellHeight), 16);
  EXPECT_EQ(gfx::UiConfig(gfx::kSaveParagraph) & 0xFFFF, 0xAA00);
  EXPECT_EQ(gfx::UiConfig(gfx::kMouseStatus), -1);
  EXPECT_EQ(picture::CurrentPicture(), "grafmess.pic");
  EXPECT_EQ(picture::ColourPicture(), 0);
  EXPECT_EQ(pc.mouse().x(), 1);
  EXPECT_EQ(pc.mouse().y(), 1);

  // Row 0 holds the menu titles, and the entries of each menu stand below its title in the same
  // column.
  const char* expected[7][5] = {
      {"≡", "Datei", "Diagramm", "Tools", "Beenden"},
      {"", "Diagramm einlesen", "Kalibrieren", "Ausgabetabelle formatieren",
       "EXIT - Rückkehr zu DOS"},
      {"", "Handbuch einsehen", "Messen", "Farbänderung des Diagramms", ""},
      {"", "", "Planimetrieren", "", ""},
      {"", "", "", "", ""},
      {"", "", "", "", ""},
      {"", "", "", "", ""},
  };
  for (size_t row = 0; row < 7; ++row) {
    for (size_t column = 0; column < 5; ++column) {
      EXPECT_EQ(shell::MenuText()[row][column], hw::Cp437(expected[row][column]))
          << row << ", " << column;
      EXPECT_EQ(shell::MenuFlags()[row][column], 0) << row << ", " << column;
    }
  }
  // Checks the byte for ü without going through Cp437. The literal is split because c is a hex
  // digit and would otherwise be read as part of the escape.
  EXPECT_EQ(shell::MenuText()[1][4],
            "EXIT - R\x81"
            "ckkehr zu DOS");
  EXPECT_EQ(shell::Menu().state, 1);
  EXPECT_EQ(shell::Menu().menu, 0);
  EXPECT_EQ(shell::Menu().item, 0);
}

TEST(StartUp, WithoutAMouseDriverEntry73IsZero) {
  test::TestHost host(shell_test::kScriptKeys);
  hw::PcConfig config;
  config.mouse_driver = false;
  hw::Pc pc(config, &host);
  hw::MachineScope scope(pc);
  shell::StartUp();
  EXPECT_EQ(gfx::UiConfig(gfx::kMouseStatus), 0);
  EXPECT_EQ(pc.video_mode(), 0x12);
}

struct FailingCase {
  hw::Adapter adapter;
  int display_code;  // entry 31 when the switch to 640x480 fails
  Colours colours;
};

class StartUpWithout640x480 : public testing::TestWithParam<FailingCase> {};

TEST_P(StartUpWithout640x480, EndsWithAnIllegalFunctionCall) {
  test::TestMachine machine(shell_test::OnAdapter(GetParam().adapter), shell_test::kScriptKeys);
  try {
    shell::StartUp();
    FAIL() << "start-up went on without 640x480 in 16 colours";
  } catch (const hw::RuntimeFault& fault) {
    EXPECT_EQ(fault.code, hw::kIllegalFunctionCall);
  }
  // The machine was built outside the try block, so its entries can still be read after the fault.
  // On an EGA they show code 5 and the colour set.
  EXPECT_EQ(gfx::UiConfig(gfx::kDisplayCode), GetParam().display_code);
  EXPECT_EQ(ColourEntries(), GetParam().colours);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, StartUpWithout640x480,
    testing::Values(FailingCase{hw::Adapter::kEga, 5, kColourSet},
                    FailingCase{hw::Adapter::kCga, 6, kMonochromeSet},
                    FailingCase{hw::Adapter::kHerculesDriver, 2, kMonochromeSet},
                    FailingCase{hw::Adapter::kNone, 0, kMonochromeSet}),
    [](const auto& row) { return std::string(shell_test::AdapterCaseName(row.param.adapter)); });

// A file that cannot be opened gives an empty string, which then fails the comparison with the
// expected text.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(StartUp, HerculesWithoutDriverAsksForItAndEndsWithStatus2) {
  const auto folder = shell_test::FreshFolder("hercules");
  test::TestHost host(shell_test::kScriptKeys);
  // The one key the program waits for; it must be used up by the time StartUp ends.
  host.ThenKeyCode('x', 0x2D);
  hw::PcConfig config;
  config.adapter = hw::Adapter::kHercules;
  config.folder = folder;
  hw::Pc pc(config, &host);
  hw::MachineScope scope(pc);
  {
    hw::TextLog log(folder / "text.log");
    pc.SetTextLog(&log);
    try {
      shell::StartUp();
      FAIL() << "start-up went on without the Hercules driver";
    } catch (const hw::ProgramExit& exit) {
      EXPECT_EQ(exit.status, hw::kExitErrorEnd);
    }
    EXPECT_FALSE(host.events_pending()) << "ended before a key was pressed";
    EXPECT_EQ(pc.ending_status(), hw::kExitErrorEnd);
    // The machine holds a pointer to the log, so it is detached before the log goes out of scope.
    // The file is read only after that.
    pc.SetTextLog(nullptr);
  }
  EXPECT_EQ(ReadFile(folder / "text.log"),
            "tty You must run QBHERC.COM before running this program.\n"
            "tty Press any key to end.\n");
}

}  // namespace
