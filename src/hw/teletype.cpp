// BIOS character output (interrupt 10h: teletype 0Eh, characters at the cursor 09h and 0Ah)
// and the text scroll of function 06h.
#include <algorithm>

#include "hw/colours.h"
#include "hw/font.h"
#include "hw/pc.h"
#include "hw/text_log.h"
#include "hw/video_modes.h"

namespace hw {

namespace {
constexpr uint32_t kCgaMemory = 0xB8000;
constexpr uint8_t kBlankAttribute = TextAttribute(kLightGrey, kBlack);

// CGA graphics memory keeps even scan lines in the first 8 KB and odd ones in the second.
uint32_t CgaLine(int y) {
  return kCgaMemory + static_cast<uint32_t>((y & 1) * 0x2000 + (y >> 1) * 80);
}
}  // namespace

void Pc::Teletype(uint8_t character, uint8_t colour) {
  if (text_log_ != nullptr) text_log_->Teletype(static_cast<char>(character));
  KeepShownLine(character);
  ++screen_changes_;
  const VideoMode& info = *FindVideoMode(video_mode_);
  const uint16_t cursor = PeekW(kBiosDataSegment, kBiosCursorPosition);
  int row = Hi(cursor);
  int column = Lo(cursor);
  switch (character) {
    case 0x07:
      Bell();
      return;
    case 0x08:
      if (column > 0) --column;
      break;
    case 0x0D:
      column = 0;
      break;
    case 0x0A:
      ++row;
      break;
    default:
      DrawCharacter(info, row, column, character, colour);
      if (++column >= info.columns) {
        column = 0;
        ++row;
      }
      break;
  }
  if (row >= info.rows) {
    ScrollUpOneRow(info);
    row = info.rows - 1;
  }
  PokeW(kBiosDataSegment, kBiosCursorPosition,
        Word(static_cast<uint8_t>(row), static_cast<uint8_t>(column)));
}

// Functions 09h and 0Ah: `count` copies from the cursor on, which stays where it is. In text mode
// 09h also sets the cells' attribute and 0Ah keeps it; graphics modes draw in `colour`.
void Pc::WriteCharacters(uint8_t character, uint8_t colour, uint16_t count, bool with_attribute) {
  if (text_log_ != nullptr) text_log_->Characters(static_cast<char>(character), count);
  ++screen_changes_;
  const VideoMode& info = *FindVideoMode(video_mode_);
  const uint16_t cursor = PeekW(kBiosDataSegment, kBiosCursorPosition);
  const int first = Hi(cursor) * info.columns + Lo(cursor);
  const int last = std::min(first + int{count}, info.rows * info.columns);
  for (int cell = first; cell < last; ++cell) {
    DrawCharacter(info, cell / info.columns, cell % info.columns, character, colour);
    if (with_attribute && info.layout == VideoLayout::kText) {
      memory_[kCgaMemory + static_cast<uint32_t>(2 * cell + 1)] = colour;
    }
  }
}

// In graphics modes the character cell takes colour `colour`'s glyph on colour 0; bit 7 of
// the colour XORs the glyph into the screen instead.
void Pc::DrawCharacter(const VideoMode& info, int row, int column, uint8_t character,
                       uint8_t colour) {
  const bool xor_glyph = (colour & 0x80) != 0;
  const auto glyph = Glyph(info.char_height, character);
  switch (info.layout) {
    case VideoLayout::kText:
      memory_[kCgaMemory + static_cast<uint32_t>(2 * (row * info.columns + column))] = character;
      break;
    case VideoLayout::kPlanar: {
      uint32_t offset = static_cast<uint32_t>(row * info.char_height * 80 + column);
      for (uint8_t bits : glyph) {
        const uint16_t at = static_cast<uint16_t>(offset);
        uint32_t cell = 0;
        for (int p = 0; p < 4; ++p) {
          if (colour & (1 << p)) cell |= uint32_t{bits} << (8 * p);
        }
        vga_.SetPlanes(at, xor_glyph ? vga_.Planes(at) ^ cell : cell);
        offset += 80;
      }
      break;
    }
    case VideoLayout::kCga1:
      for (int line = 0; line < info.char_height; ++line) {
        uint8_t& byte = memory_[CgaLine(row * 8 + line) + static_cast<uint32_t>(column)];
        const uint8_t bits = (colour & 1) ? glyph[line] : 0;
        byte = xor_glyph ? static_cast<uint8_t>(byte ^ bits) : bits;
      }
      break;
    case VideoLayout::kCga2:
      for (int line = 0; line < info.char_height; ++line) {
        // Each glyph bit becomes a 2-bit pixel of colour (colour & 3).
        uint16_t wide = 0;
        for (int bit = 0; bit < 8; ++bit) {
          if (glyph[line] & (0x80 >> bit))
            wide = static_cast<uint16_t>(wide | (colour & 3) << (14 - 2 * bit));
        }
        const uint32_t at = CgaLine(row * 8 + line) + static_cast<uint32_t>(2 * column);
        const uint8_t hi = Hi(wide), lo = Lo(wide);
        memory_[at] = xor_glyph ? static_cast<uint8_t>(memory_[at] ^ hi) : hi;
        memory_[at + 1] = xor_glyph ? static_cast<uint8_t>(memory_[at + 1] ^ lo) : lo;
      }
      break;
  }
}

void Pc::ScrollUpOneRow(const VideoMode& info) {
  switch (info.layout) {
    case VideoLayout::kText:
      ScrollText(1, kBlankAttribute, 0,
                 Word(static_cast<uint8_t>(info.rows - 1), static_cast<uint8_t>(info.columns - 1)));
      break;
    case VideoLayout::kPlanar: {
      const int row_bytes = info.char_height * 80;
      const int kept = (info.rows - 1) * row_bytes;
      for (int o = 0; o < kept; ++o) {
        vga_.SetPlanes(static_cast<uint16_t>(o), vga_.Planes(static_cast<uint16_t>(o + row_bytes)));
      }
      for (int o = kept; o < kept + row_bytes; ++o) vga_.SetPlanes(static_cast<uint16_t>(o), 0);
      break;
    }
    case VideoLayout::kCga1:
    case VideoLayout::kCga2: {
      const int lines = info.rows * 8;
      for (int y = 0; y < lines; ++y) {
        const auto to = memory_.begin() + CgaLine(y);
        if (y + 8 < lines) {
          const auto from = memory_.begin() + CgaLine(y + 8);
          std::copy(from, from + 80, to);
        } else {
          std::fill(to, to + 80, uint8_t{0});
        }
      }
      break;
    }
  }
}

// Function 06h in text mode: scrolls the window (upper left CX, lower right DX) up by `lines`
// rows (0: clears it), filling with blanks of `attribute`.
void Pc::ScrollText(uint8_t lines, uint8_t attribute, uint16_t upper_left, uint16_t lower_right) {
  ++screen_changes_;
  const VideoMode& info = *FindVideoMode(video_mode_);
  if (info.layout != VideoLayout::kText) return;
  const int top = Hi(upper_left), left = Lo(upper_left);
  const int bottom = std::min<int>(Hi(lower_right), info.rows - 1);
  const int right = std::min<int>(Lo(lower_right), info.columns - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  const int shift = (lines == 0 || lines > height) ? height : lines;
  auto cell = [&](int r, int c) {
    return kCgaMemory + static_cast<uint32_t>(2 * (r * info.columns + c));
  };
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      const uint32_t to = cell(r, c);
      if (r + shift <= bottom) {
        const uint32_t from = cell(r + shift, c);
        memory_[to] = memory_[from];
        memory_[to + 1] = memory_[from + 1];
      } else {
        memory_[to] = ' ';
        memory_[to + 1] = attribute;
      }
    }
  }
}

}  // namespace hw
