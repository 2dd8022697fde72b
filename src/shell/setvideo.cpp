/*
 * Finds the display adapter and sets the video mode that suits it. ProbeAdapter collects the raw
 * answers, AdapterFlags turns them into flag bits, and DisplayCodeFromFlags reduces these to one
 * code. SETVIDEO later reads that code from the shared configuration, so it must be stored there
 * first.
 */
#include "shell/setvideo.h"

#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/pc.h"

namespace shell {

namespace {

constexpr int kHerculesReads = 32768;
constexpr uint8_t kRetraceBit = 0x80;
constexpr uint8_t kMonoCrtPortLow = 0xB4;
constexpr uint8_t kCombinationAnswer = 0x1A;
constexpr uint8_t kAnalogMono = 0x07;
constexpr uint8_t kAnalogColour = 0x08;
constexpr uint8_t kMcgaAnalogMono = 0x0B;
constexpr uint8_t kEgaInfoQuery = 0x10;
constexpr uint8_t kTwoHundredLineSwitches = 0x06;

bool MonoCrt(const AdapterProbes& p) {
  return hw::Lo(p.crt_port) == kMonoCrtPortLow;
}

// Step of the decision that follows when neither a VGA nor an EGA was recognised.
uint16_t RemainingAdapter(const AdapterProbes& p) {
  // A monochrome CRT port leaves just the Hercules probe to identify the card, so no flag is added
  // here.
  if (MonoCrt(p)) return 0;
  if (p.second_combination_al == 0x00) return kCga;
  return p.second_combination_bl == kMcgaAnalogMono ? kMcgaMono : kMcgaOther;
}

// The display combination is asked first because it names a VGA directly. Any other answer falls
// through to the EGA query.
uint16_t VideoAdapter(const AdapterProbes& p) {
  if (p.combination_al == kCombinationAnswer) {
    if (p.combination_bl == kAnalogMono) return MonoCrt(p) ? kVgaMono : kVgaMonoOnColourCrt;
    if (p.combination_bl == kAnalogColour) return MonoCrt(p) ? kVgaMono : kVgaColour;
  }
  // BL still holds the value sent with the query, so no EGA BIOS answered.
  if (p.ega_bl == kEgaInfoQuery) return RemainingAdapter(p);
  const bool colour = p.ega_bh == 0;
  // Both switch bits must be set: 0x07 & 0x06 is 0x06 and matches, while 0x04 does not.
  if ((p.ega_cl & kTwoHundredLineSwitches) == kTwoHundredLineSwitches) {
    return colour ? kEga200Lines : RemainingAdapter(p);
  }
  return colour ? kEgaColour : kEgaMono;
}

// Returns at the first read whose bit 7 differs from the first one; a port that never changes
// costs all 32768 reads.
bool RetraceToggles() {
  hw::Pc& pc = hw::Machine();
  const uint8_t first = pc.In(hw::kMonoCrtStatusPort) & kRetraceBit;
  for (int i = 0; i < kHerculesReads; ++i) {
    if ((pc.In(hw::kMonoCrtStatusPort) & kRetraceBit) != first) return true;
  }
  return false;
}

void DisplayCombination(uint8_t& al, uint8_t& bl) {
  hw::Regs regs;
  regs.ax = 0x1A00;
  hw::Machine().Int10(regs);
  al = hw::Lo(regs.ax);
  bl = hw::Lo(regs.bx);
}

}  // namespace

// The Hercules bit is added independently of the other adapter: a toggling port beside a colour
// VGA gives 0x01 | 0x20 = 0x21, which DisplayCodeFromFlags turns into 8.
uint16_t AdapterFlags(const AdapterProbes& probes) {
  return static_cast<uint16_t>((probes.retrace_toggled ? kHercules : 0) | VideoAdapter(probes));
}

AdapterProbes ProbeAdapter() {
  AdapterProbes p;
  p.retrace_toggled = RetraceToggles();
  DisplayCombination(p.combination_al, p.combination_bl);
  hw::Regs ega;
  ega.ax = 0x1200;
  ega.bx = kEgaInfoQuery;
  hw::Machine().Int10(ega);
  p.ega_bl = hw::Lo(ega.bx);
  p.ega_bh = hw::Hi(ega.bx);
  p.ega_cl = hw::Lo(ega.cx);
  p.crt_port = hw::Machine().PeekW(hw::kBiosDataSegment, hw::kBiosCrtPort);
  DisplayCombination(p.second_combination_al, p.second_combination_bl);
  return p;
}

uint16_t DetectAdapter() {
  return AdapterFlags(ProbeAdapter());
}

// DL goes in as 0xFF, and any other value on return counts as the driver's answer.
int HerculesDriverPresent() {
  hw::Regs regs;
  regs.ax = 0xEF00;
  regs.dx = 0x00FF;
  hw::Machine().Int10(regs);
  return hw::Lo(regs.dx) != 0xFF ? -1 : 0;
}

// The first match wins, so the order is the preference. Words with only an MCGA or 200-line EGA
// bit reach the final 0, for which SETVIDEO switches no mode.
int DisplayCodeFromFlags(uint16_t flags) {
  if (flags & (kVgaMonoOnColourCrt | kVgaColour)) return 8;
  if (flags & kVgaMono) return 7;
  if (flags & kEgaColour) return 5;
  if (flags & kEgaMono) return 1;
  if (flags & kCga) return 6;
  if (flags & kHercules) return 2;
  return 0;
}

VideoSetting VideoSettingFor(int display_code) {
  // Both paragraphs lie behind the visible screen at segment A000h: 640x480 takes 80 x 480 = 38400
  // bytes per plane, and AA00h starts at byte 40960.
  constexpr int kSave640x350 = 0xA800;
  constexpr int kSave640x480 = 0xAA00;
  switch (display_code) {
    case 1:
      return {0x0F, 5, 14, kSave640x350};
    case 2:
      return {-1, 2, 14, -1};
    case 5:
      return {0x10, 5, 14, kSave640x350};
    case 6:
      return {0x06, 6, 8, -1};
    case 7:
      return {0x11, 8, 16, kSave640x480};
    case 8:
      return {0x12, 8, 16, kSave640x480};
    default:
      return {-1, display_code, -1, -1};
  }
}

void SETVIDEO() {
  const VideoSetting setting = VideoSettingFor(gfx::UiConfig(gfx::kDisplayCode));
  if (setting.mode >= 0) gfx::SetVideoMode(setting.mode);
  gfx::UiConfig(gfx::kDisplayCode) = static_cast<int16_t>(setting.display_code);
  if (setting.cell_height >= 0) {
    gfx::UiConfig(gfx::kCellHeight) = static_cast<int16_t>(setting.cell_height);
  }
  if (setting.save_paragraph >= 0) {
    gfx::UiConfig(gfx::kSaveParagraph) = static_cast<int16_t>(setting.save_paragraph);
  }
  // The mode may have changed under the driver, so it is reset after the switch. A status of 0
  // skips this, which is why StartUp stores the first reset's result beforehand.
  if (gfx::UiConfig(gfx::kMouseStatus) != 0) {
    int status = 0;
    gfx::MouseReset(status);
    gfx::UiConfig(gfx::kMouseStatus) = static_cast<int16_t>(status);
  }
}

}  // namespace shell
