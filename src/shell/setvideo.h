// Video adapter detection and the mode set-up for the display code.
#pragma once
#include <cstdint>

namespace shell {

// Flag bits of the adapter probes.
inline constexpr uint16_t kHercules = 0x01;
inline constexpr uint16_t kCga = 0x02;
inline constexpr uint16_t kEgaMono = 0x04;
inline constexpr uint16_t kEgaColour = 0x08;
inline constexpr uint16_t kVgaMono = 0x10;
inline constexpr uint16_t kVgaColour = 0x20;
inline constexpr uint16_t kMcgaMono = 0x40;
inline constexpr uint16_t kMcgaOther = 0x80;
inline constexpr uint16_t kEga200Lines = 0x100;
inline constexpr uint16_t kVgaMonoOnColourCrt = 0x200;

// What the probes found, as the BIOS and the port left it.
struct AdapterProbes {
  bool retrace_toggled = false;       // bit 7 of port 3BAh changed within 32768 reads
  uint8_t combination_al = 0;         // AL after AX = 1A00h
  uint8_t combination_bl = 0;         // BL: the active display code
  uint8_t ega_bl = 0x10;              // BL after AH = 12h, BL = 10h (unchanged: no EGA)
  uint8_t ega_bh = 0;                 // 0 = colour mode
  uint8_t ega_cl = 0;                 // configuration switches
  uint8_t second_combination_al = 0;  // the display combination asked once more
  uint8_t second_combination_bl = 0;
  uint16_t crt_port = 0x3D4;  // BIOS word at 0040:0063
};

// The decision of the probes, free of the hardware so that it can be tested on its own.
uint16_t AdapterFlags(const AdapterProbes& probes);
AdapterProbes ProbeAdapter();
uint16_t DetectAdapter();

// -1 when the resident Hercules graphics driver answers its BIOS query, else 0.
int HerculesDriverPresent();

// The display code of a flag word; bit 01h (Hercules, code 2) is the last one tested.
int DisplayCodeFromFlags(uint16_t flags);

// What SETVIDEO does for a display code: the BIOS mode (-1: no switch) and the entries after
// it (-1: unchanged).
struct VideoSetting {
  int mode = -1;
  int display_code = 0;
  int cell_height = -1;
  int save_paragraph = -1;
};
VideoSetting VideoSettingFor(int display_code);

// Switches to the mode of UiConfig(31) and records code, cell height and save paragraph;
// resets the mouse again when a driver answered before.
void SETVIDEO();

}  // namespace shell
