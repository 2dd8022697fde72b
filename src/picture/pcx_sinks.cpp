/*
 * Stores decoded picture bytes in video memory for planar, windowed and bank-interleaved screens.
 * The run-length loop hands bytes to a sink, asks LineFull and then calls EndLine, which moves the
 * 16-bit address to the next plane or line. The two planar sinks select the plane through the map
 * mask and count on the register state PreparePlanarWrites sets up, above all a bit mask of FFh.
 */
#include "picture/pcx_sinks.h"

namespace picture {
namespace {

constexpr uint16_t kScreenBytesPerLine = 80;

// The left-most `pixels` bits of a byte (E0h for 3).
uint8_t LeftBits(int32_t pixels) {
  // For 3 pixels FF00h becomes 1FE0h, and the cast keeps E0h.
  return static_cast<uint8_t>(0xFF00u >> pixels);
}

// Only the picture's own pixels of a last, partial byte change: the latches keep the rest.
void PutPartial(hw::Pc& pc, uint16_t segment, uint16_t offset, uint8_t value, int32_t pixels) {
  // The read below fills the latches; in write mode 0 the bits masked off are then written back
  // from them.
  SetGraphicsRegister(pc, hw::kBitMask, LeftBits(pixels));
  (void)pc.Peek(segment, offset);
  pc.Poke(segment, offset, value);
  // Whole-byte writes set no mask of their own, so it must be full again.
  SetGraphicsRegister(pc, hw::kBitMask, 0xFF);
}

}  // namespace

void PreparePlanarWrites(hw::Pc& pc) {
  SetMapMask(pc, 0x0F);
  SetGraphicsRegister(pc, hw::kEnableSetReset, 0);
  SetGraphicsRegister(pc, hw::kColourCompare, 0);
  SetGraphicsRegister(pc, hw::kDataRotate, 0);
  SetGraphicsRegister(pc, hw::kGraphicsMode, 0);
  SetGraphicsRegister(pc, hw::kBitMask, 0xFF);
  SetGraphicsRegister(pc, hw::kColourDontCare, 0x0F);
}

void RestorePlanarRegisters(hw::Pc& pc) {
  SetGraphicsRegister(pc, hw::kEnableSetReset, 0);
  SetGraphicsRegister(pc, hw::kDataRotate, 0);
  SetGraphicsRegister(pc, hw::kBitMask, 0xFF);
  SetMapMask(pc, 0x0F);
}

PlanarSink::PlanarSink(hw::Pc& pc, const PlaneLayout& layout)
    : pc_(pc),
      layout_(layout),
      d_(layout.offset),
      line_(std::max<size_t>(1, layout.bytes_per_line)) {
  c_.line = layout.first_line;
  SetMapMask(pc_, PlaneMask(0));
}

// At 635 pixels and 80 bytes per line, 79 bytes go out whole and the last one with 3 pixels. The
// address still advances by the full count, padding included, because EndLine takes bytes_per_line
// off again.
void PlanarSink::Store() {
  const int count = c_.byte_index;
  const int32_t width = layout_.width_px;
  const int whole = width >= 8 ? std::min(count, width / 8) : 0;
  pc_.PokeBlock(layout_.segment, d_, line_.data(), whole);
  if (whole < count && width > 0 && width % 8 != 0) {
    PutPartial(pc_, layout_.segment, static_cast<uint16_t>(d_ + whole), line_[whole], width % 8);
  }
  d_ = static_cast<uint16_t>(d_ + count);
  c_.byte_index = 0;
}

bool PlanarSink::EndLine(bool test_end) {
  // Must come before the map mask changes, as the gathered bytes belong to the plane still
  // selected.
  Store();
  d_ = static_cast<uint16_t>(d_ - layout_.bytes_per_line);
  if (NextPlane(c_, layout_.planes)) {
    ++c_.line;
    d_ = static_cast<uint16_t>(d_ + kScreenBytesPerLine);
    SetMapMask(pc_, PlaneMask(0));
    // A run can cross the last line with test_end false, so a later line number must end the
    // picture too.
    if (test_end && c_.line > layout_.last_line) return true;
  } else {
    SetMapMask(pc_, PlaneMask(c_.plane));
  }
  return false;
}

WindowSink::WindowSink(hw::Pc& pc, const PlaneLayout& layout, int first_column, int last_column,
                       int32_t ymax)
    : pc_(pc),
      layout_(layout),
      first_column_(first_column),
      last_column_(last_column),
      ymax_(ymax),
      line_start_(layout.offset),
      d_(layout.offset) {
  c_.pixels_left = layout.width_px;
  // Counted from the top of the picture, since the lines above the window have to be decoded as
  // well.
  c_.line = 0;
  SetMapMask(pc_, PlaneMask(0));
}

void WindowSink::Put(uint8_t value) {
  if (c_.pixels_left >= 8) {
    const int column = c_.byte_index + 1;
    if (c_.line >= layout_.first_line && c_.line <= layout_.last_line && column >= first_column_ &&
        column <= last_column_) {
      // The address moves only for bytes inside the window, so with first_column 61 the 61st byte
      // lands at the line start.
      pc_.Poke(layout_.segment, d_++, value);
    }
    c_.pixels_left -= 8;
  } else if (c_.pixels_left > 0) {
    PutPartial(pc_, layout_.segment, d_++, value, c_.pixels_left);
    c_.pixels_left -= 8;
  }
  // Padding bytes count too, or LineFull would come late.
  ++c_.byte_index;
}

bool WindowSink::EndLine(bool test_end) {
  c_.pixels_left = layout_.width_px;
  if (NextPlane(c_, layout_.planes)) {
    // Lines above the window are decoded over the first screen line, which moves down only
    // once the window has begun.
    if (c_.line >= layout_.first_line) {
      line_start_ = static_cast<uint16_t>(line_start_ + kScreenBytesPerLine);
    }
    ++c_.line;
    SetMapMask(pc_, PlaneMask(0));
    d_ = line_start_;
    if (test_end && (c_.line > layout_.last_line || c_.line > ymax_)) return true;
  } else {
    SetMapMask(pc_, PlaneMask(c_.plane));
    d_ = line_start_;
  }
  c_.byte_index = 0;
  return false;
}

BankSink::BankSink(hw::Pc& pc, Banks banks, uint16_t segment, uint16_t bytes_per_line,
                   uint16_t ymax)
    : pc_(pc), banks_(banks), segment_(segment), bytes_per_line_(bytes_per_line), ymax_(ymax) {}

bool BankSink::EndLine(bool test_end) {
  ++line_;
  if (banks_ == Banks::kCga) {
    d_ = static_cast<uint16_t>(d_ - bytes_per_line_);
    d_ = static_cast<uint16_t>(line_ % 2 != 0 ? d_ + 0x2000 : d_ - 0x1FB0);
  } else {
    // Not moved back by bytes per line: 90 bytes per line land exactly on each bank's lines.
    d_ = static_cast<uint16_t>(line_ % 4 != 0 ? d_ + 0x1FA6 : d_ - 0x6000);
  }
  byte_index_ = 0;
  return test_end && line_ > ymax_;
}

}  // namespace picture
