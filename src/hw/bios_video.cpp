// Interrupt 10h: the video BIOS of the configured adapter.
#include <algorithm>

#include "hw/colours.h"
#include "hw/mouse_driver.h"
#include "hw/pc.h"
#include "hw/rom.h"
#include "hw/standard_palettes.h"
#include "hw/text_log.h"
#include "hw/video_modes.h"

namespace hw {

namespace {
// Offsets into the BIOS data area, which starts at linear 400h; SetMode reaches single bytes
// through memory_ and words through PokeW.
constexpr uint16_t kBiosVideoMode = 0x0049;
constexpr uint16_t kBiosColumns = 0x004A;
constexpr uint16_t kBiosPageSize = 0x004C;
constexpr uint16_t kBiosPageStart = 0x004E;
constexpr uint16_t kBiosCursorShape = 0x0060;
constexpr uint16_t kBiosActivePage = 0x0062;
constexpr uint16_t kBiosRowsMinusOne = 0x0084;
constexpr uint16_t kStandardCursorShape = 0x0607;

// Any height other than 14 or 8 gets the 16-line font. The result must fit the character height
// SetMode stores, because text drawing computes a glyph's address as font offset plus code times
// height.
uint16_t RomFontOffset(int char_height) {
  switch (char_height) {
    case 14:
      return kRomFont14Offset;
    case 8:
      return kRomFont8Offset;
    default:
      return kRomFont16Offset;
  }
}
}  // namespace

// The VGA adapters accept every mode FindVideoMode knows; the others accept a fixed list, down to
// text mode 03h alone.
bool Pc::AdapterHasMode(uint8_t mode) const {
  switch (config_.adapter) {
    case Adapter::kVga:
    case Adapter::kVgaMono:
      return FindVideoMode(mode) != nullptr;
    case Adapter::kEga:
    case Adapter::kEgaMono:
      return mode == 0x03 || mode == 0x04 || mode == 0x06 || mode == 0x0F || mode == 0x10;
    case Adapter::kCga:
      return mode == 0x03 || mode == 0x04 || mode == 0x06;
    case Adapter::kMcga:
      return mode == 0x03 || mode == 0x04 || mode == 0x06 || mode == 0x11;
    default:
      return mode == 0x03;
  }
}

void Pc::SetMode(uint8_t mode) {
  SetMode(mode, true);
}

// A mode that is unknown or that the adapter lacks returns before anything changes. No error is
// reported, so a caller finds out by reading the mode back through function 0Fh, as
// gfx::SetVideoMode does.
void Pc::SetMode(uint8_t mode, bool clear) {
  const VideoMode* info = FindVideoMode(mode);
  if (info == nullptr || !AdapterHasMode(mode)) return;
  video_mode_ = mode;
  ++screen_changes_;
  shown_line_.clear();
  typing_line_.clear();
  if (clear) {
    vga_.Reset();
    std::fill(memory_.begin() + 0xB0000, memory_.begin() + 0xC0000, uint8_t{0});
    if (info->layout == VideoLayout::kText) {
      // Each text cell is a character byte followed by its attribute. The zeros of the fill above
      // would mean black on black, so blanks with a visible attribute replace them.
      for (uint32_t a = 0xB8000; a < 0xC0000; a += 2) {
        memory_[a] = ' ';
        memory_[a + 1] = TextAttribute(kLightGrey, kBlack);
      }
    }
  } else {
    vga_.ResetRegisters();
  }
  // Loaded for both kinds of mode set, so a switch that keeps video memory still returns to the
  // mode's standard colours.
  LoadStandardPalette(vga_, mode);

  // Programs read the mode from here rather than from video_mode_: the drawing layer derives the
  // size of the visible page from this byte, so both must change together.
  memory_[0x400 + kBiosVideoMode] = mode;
  PokeW(kBiosDataSegment, kBiosColumns, static_cast<uint16_t>(info->columns));
  const int page_bytes = info->layout == VideoLayout::kText ? 0x1000 : 0x4000;
  PokeW(kBiosDataSegment, kBiosPageSize, static_cast<uint16_t>(page_bytes));
  PokeW(kBiosDataSegment, kBiosPageStart, 0);
  for (uint16_t page = 0; page < 8; ++page) {
    PokeW(kBiosDataSegment, static_cast<uint16_t>(kBiosCursorPosition + 2 * page), 0);
  }
  PokeW(kBiosDataSegment, kBiosCursorShape, kStandardCursorShape);
  memory_[0x400 + kBiosActivePage] = 0;
  memory_[0x400 + kBiosRowsMinusOne] = static_cast<uint8_t>(info->rows - 1);
  PokeW(kBiosDataSegment, kBiosCharHeight, static_cast<uint16_t>(info->char_height));
  // Far pointer with the offset in the low word and the segment in the next one; the text drawing
  // reads it in that order.
  PokeW(0, kGraphicsFontVector, RomFontOffset(info->char_height));
  PokeW(0, kGraphicsFontVector + 2, kRomSegment);
  mouse_->SetRange(info->mouse_width, info->mouse_height);
}

// Dispatches on AH and returns results by changing regs. An unsupported function leaves the
// registers as they were, which is how a program recognises that nothing answered.
void Pc::Int10(Regs& regs) {
  // Function 0Fh relies on video_mode_ naming a mode of the table; SetMode keeps to that by
  // returning early for others.
  const VideoMode* info = FindVideoMode(video_mode_);
  switch (Hi(regs.ax)) {
    case 0x00:
      // Bit 7 of the mode asks the BIOS to keep video memory.
      SetMode(Lo(regs.ax) & 0x7F, (Lo(regs.ax) & 0x80) == 0);
      break;
    case 0x02:
      // A cursor move ends the text log's line, so a screen written row by row logs its rows.
      if (text_log_ != nullptr) text_log_->Flush();
      // One word per page, row in the high byte and column in the low: DX = 0409h is row 4, column
      // 9, counted from 0. The mask keeps BH within the eight page slots, so page 9 uses slot 1.
      PokeW(kBiosDataSegment, static_cast<uint16_t>(kBiosCursorPosition + 2 * (Hi(regs.bx) & 7)),
            regs.dx);
      break;
    case 0x03:
      regs.dx = PeekW(kBiosDataSegment,
                      static_cast<uint16_t>(kBiosCursorPosition + 2 * (Hi(regs.bx) & 7)));
      regs.cx = PeekW(kBiosDataSegment, kBiosCursorShape);
      break;
    case 0x06:
      ScrollText(Lo(regs.ax), Hi(regs.bx), regs.cx, regs.dx);
      break;
    case 0x09:
    case 0x0A:
      WriteCharacters(Lo(regs.ax), Lo(regs.bx), regs.cx, Hi(regs.ax) == 0x09);
      break;
    case 0x0E:
      Teletype(Lo(regs.ax), Lo(regs.bx));
      break;
    case 0x0F:
      // Bit 7 was stripped when the mode was set: a request for 92h keeps the memory and reads
      // back as 12h.
      SetLo(regs.ax, video_mode_);
      SetHi(regs.ax, static_cast<uint8_t>(info->columns));
      SetHi(regs.bx, 0);
      break;
    case 0x10:
      PaletteFunction(regs);
      break;
    case 0x12:
      if (Lo(regs.bx) == 0x10) EgaInformation(regs);
      break;
    case 0x1A:
      DisplayCombination(regs);
      break;
    case 0xEF:
      // The resident Hercules graphics driver answers its query by changing DL.
      if (config_.adapter == Adapter::kHerculesDriver) SetLo(regs.dx, 0x01);
      break;
    default:
      break;
  }
}

bool Pc::HasPaletteRegisters() const {
  switch (config_.adapter) {
    case Adapter::kVga:
    case Adapter::kVgaMono:
    case Adapter::kEga:
    case Adapter::kEgaMono:
      return true;
    default:
      return false;
  }
}

bool Pc::HasDac() const {
  return config_.adapter == Adapter::kVga || config_.adapter == Adapter::kVgaMono ||
         config_.adapter == Adapter::kMcga;
}

// AL selects the function, and ES:DX addresses the buffer of the block functions. A call for
// registers the adapter lacks does nothing and leaves regs unchanged.
void Pc::PaletteFunction(Regs& regs) {
  const uint8_t function = Lo(regs.ax);
  const bool vga = config_.adapter == Adapter::kVga || config_.adapter == Adapter::kVgaMono;
  const uint32_t buffer = Linear(regs.es, regs.dx);
  switch (function) {
    case 0x00:
      if (HasPaletteRegisters()) vga_.SetPalette(Lo(regs.bx), Hi(regs.bx));
      break;
    case 0x02:
      if (!HasPaletteRegisters()) break;
      for (uint32_t i = 0; i < 16; ++i) vga_.SetPalette(static_cast<int>(i), PeekRaw(buffer + i));
      break;
    case 0x07:
      // Narrower than the setters above: an EGA accepts palette writes, but its registers cannot
      // be read back.
      if (vga) SetHi(regs.bx, vga_.palette(Lo(regs.bx)));
      break;
    case 0x10:
      if (HasDac()) {
        // Red travels in DH, green in CH and blue in CL; function 15h returns them in the same
        // places.
        vga_.SetDac(regs.bx, {Hi(regs.dx), Hi(regs.cx), Lo(regs.cx)});
      }
      break;
    case 0x12:
      if (!HasDac()) break;
      // BX is the first DAC entry and CX the count, with three bytes per entry in the order red,
      // green, blue: the third entry starts at buffer + 6. A count of 0 does nothing.
      for (uint32_t i = 0; i < regs.cx; ++i) {
        const uint32_t at = buffer + 3 * i;
        vga_.SetDac(static_cast<int>(regs.bx + i), {PeekRaw(at), PeekRaw(at + 1), PeekRaw(at + 2)});
      }
      break;
    case 0x15:
      if (HasDac()) {
        const DacEntry e = vga_.dac(regs.bx);
        SetHi(regs.dx, e.r);
        regs.cx = Word(e.g, e.b);
      }
      break;
    case 0x17:
      if (!HasDac()) break;
      for (uint32_t i = 0; i < regs.cx; ++i) {
        const DacEntry e = vga_.dac(static_cast<int>(regs.bx + i));
        const uint32_t at = buffer + 3 * i;
        PokeRaw(at, e.r);
        PokeRaw(at + 1, e.g);
        PokeRaw(at + 2, e.b);
      }
      break;
    default:
      break;
  }
}

void Pc::EgaInformation(Regs& regs) {
  uint8_t mono;
  uint8_t switches;
  switch (config_.adapter) {
    case Adapter::kVga:
    case Adapter::kEga:
      mono = 0;
      switches = 0x09;
      break;
    case Adapter::kVgaMono:
    case Adapter::kEgaMono:
      mono = 1;
      switches = 0x0B;
      break;
    default:
      return;  // no EGA BIOS: BL stays 10h
  }
  // BH carries the monochrome flag and BL the memory size. Overwriting the 10h in BL is what tells
  // the caller that an EGA BIOS is present.
  regs.bx = Word(mono, 0x03);  // 256 KB of video memory
  regs.cx = Word(0x00, switches);
}

void Pc::DisplayCombination(Regs& regs) {
  if (Lo(regs.ax) != 0x00) return;
  uint8_t active;
  switch (config_.adapter) {
    case Adapter::kVga:
    case Adapter::kVgaMono:
      active = 0x08;
      break;  // analog colour display
    case Adapter::kMcga:
      active = 0x0C;
      break;  // MCGA, analog colour display
    default:
      return;  // no such function: AL stays as it was
  }
  // AL = 1Ah confirms that the function exists, so it is set just for adapters that get past the
  // switch. BL holds the active display code, and BH = 0 reports no second display.
  SetLo(regs.ax, 0x1A);
  regs.bx = Word(0x00, active);
}

}  // namespace hw
