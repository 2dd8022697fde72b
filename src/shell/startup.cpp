/*
 * Brings the display, the colours, the menu tables and the first picture to their starting values
 * before the menu loop runs. StartUp works in a fixed order: it detects the adapter, fills the
 * UiConfig entries, lets SETVIDEO act on them, and then switches to 640x480 and fills the menus.
 * The menu texts, flags and position are kept here and handed out by reference through MenuText,
 * MenuFlags and Menu, so callers change the one shared copy.
 */
#include "shell/startup.h"

#include <algorithm>
#include <array>

#include "gfx/gfx.h"
#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/pc.h"
#include "picture/grafmess.h"
#include "shell/module_state.h"
#include "shell/setvideo.h"

namespace shell {

namespace {

constexpr int kVgaMode = 0x12;
constexpr int kTextMode = 3;
constexpr int kHerculesCode = 2;

constexpr int kBlueOnWhite = gfx::TextColours(hw::kBlue, hw::kWhite);
constexpr int kBlackOnWhite = gfx::TextColours(hw::kBlack, hw::kWhite);
constexpr int kWhiteOnBlue = gfx::TextColours(hw::kWhite, hw::kBlue);
constexpr int kBlackOnGrey = gfx::TextColours(hw::kBlack, hw::kLightGrey);
constexpr int kWhiteOnBlack = gfx::TextColours(hw::kWhite, hw::kBlack);
constexpr int kDisabled = gfx::TextColours(hw::kLightRed, hw::kWhite);

// Six lines of four entries: the titles, then the items of each menu.
constexpr std::array<std::array<const char*, 4>, 6> kMenuTexts{{
    {"Datei", "Diagramm", "Tools", "Beenden"},
    {"Diagramm einlesen", "Kalibrieren", "Ausgabetabelle formatieren", "EXIT - Rückkehr zu DOS"},
    {"Handbuch einsehen", "Messen", "Farbänderung des Diagramms", ""},
    {"", "Planimetrieren", "", ""},
    {"", "", "", ""},
    {"", "", "", ""},
}};

// Entries hold 16 signed bits; a larger value keeps its bits but reads as negative, as 0xAA00
// becomes -22016.
void SetEntry(int index, int value) {
  gfx::UiConfig(index) = static_cast<int16_t>(value);
}

// The Hercules card draws only through its resident driver; without it the program cannot
// show anything and says so on the text screen.
[[noreturn]] void RefuseHerculesWithoutDriver() {
  gfx::SetVideoMode(kTextMode);
  gfx::Locate(1, 1);
  gfx::Print(hw::Cp437("You must run QBHERC.COM before running this program.\r\n"));
  gfx::Print(hw::Cp437("Press any key to end."));
  // Set before the wait, so a session ended while the message is showing already carries the error
  // status.
  hw::Machine().SetEndingStatus(hw::kExitErrorEnd);
  while (gfx::InKey().empty()) {
  }
  throw hw::ProgramExit{hw::kExitErrorEnd};
}

// Setting the mode again clears the screen of any mode; the palette it reloads is loaded again
// by the switch to 640x480 that follows.
void ClearScreen() {
  gfx::SetVideoMode(gfx::VideoMode());
}

ui::MenuTextTable g_menu_text;
ui::MenuFlagsTable g_menu_flags{};
MenuState g_menu;

}  // namespace

ui::MenuTextTable& MenuText() {
  return g_menu_text;
}

ui::MenuFlagsTable& MenuFlags() {
  return g_menu_flags;
}

MenuState& Menu() {
  return g_menu;
}

void ResetMenuTablesState() {
  g_menu_text = {};
  g_menu_flags = {};
  g_menu = {};
}

// Finds the switch anywhere in the text and in either case, also as the start of a longer word:
// "/blue" counts too.
bool MonochromeSwitch(std::string_view command_line) {
  const size_t first = command_line.find_first_not_of(' ');
  std::string text(first == std::string_view::npos ? "" : command_line.substr(first));
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  return text.find("/B") != std::string::npos;
}

void SetColourWords(bool colour_set) {
  SetEntry(gfx::kTitleColours, colour_set ? kBlueOnWhite : kBlackOnGrey);
  SetEntry(gfx::kPanelColours, colour_set ? kBlueOnWhite : kBlackOnGrey);
  SetEntry(gfx::kTextColours, colour_set ? kBlackOnWhite : kBlackOnGrey);
  SetEntry(gfx::kDisabledColours, kDisabled);
  SetEntry(gfx::kHighlightColours, colour_set ? kWhiteOnBlue : kWhiteOnBlack);
}

void FillMenuTables() {
  MenuText() = {};
  MenuFlags() = {};
  for (size_t row = 0; row < kMenuTexts.size(); ++row) {
    for (size_t column = 0; column < kMenuTexts[row].size(); ++column) {
      // Column 0 is kept for the ≡ title, so the texts move one place right: "Kalibrieren" lands
      // in row 1, column 2, which matches selection code 21.
      MenuText()[row][column + 1] = hw::Cp437(kMenuTexts[row][column]);
    }
  }
  MenuText()[0][0] = hw::Cp437("≡");
}

void StartUp() {
  gfx::UiConfig() = {};
  const int code = DisplayCodeFromFlags(DetectAdapter());
  SetEntry(gfx::kDisplayCode, code);
  if (code == kHerculesCode && HerculesDriverPresent() == 0) RefuseHerculesWithoutDriver();
  SetEntry(gfx::kShadowColour, 0);
  // Starting values for SETVIDEO, which leaves the cell height and save paragraph alone where the
  // display code's setting holds -1.
  SetEntry(gfx::kCellHeight, 14);
  SetEntry(gfx::kSaveParagraph, 0xAA00);
  int mouse_status = 0;
  gfx::MouseReset(mouse_status);
  // Must be stored before SETVIDEO, which resets the mouse again only when a driver answered here.
  SetEntry(gfx::kMouseStatus, mouse_status);
  // Colour needs display code 5 or 8 and no monochrome switch on the command line.
  SetColourWords((code == 5 || code == 8) && !MonochromeSwitch(hw::Machine().DosCommandLine()));
  SETVIDEO();
  ClearScreen();
  SetEntry(gfx::kShadowColour, hw::kBlue);
  SetEntry(gfx::kDisabledColours, kDisabled);
  // From here the program runs in 640x480, whichever mode SETVIDEO chose.
  gfx::SetVideoMode(kVgaMode);
  picture::CurrentPicture() = "grafmess.pic";
  picture::ColourPicture() = 0;
  FillMenuTables();
  Menu() = MenuState{};
  gfx::MouseSetPosition(1, 1);
}

}  // namespace shell
