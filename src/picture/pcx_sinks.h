// How decoded bytes are laid out in video memory: the EGA/VGA planes (whole picture or a
// window of it), and the interleaved CGA and Hercules banks. Offsets are 16-bit and wrap
// within the 64 KB window, as the hardware's do.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "hw/pc.h"

namespace picture {

inline void SetGraphicsRegister(hw::Pc& pc, uint8_t index, uint8_t value) {
  pc.OutW(hw::kGraphicsIndexPort, hw::Word(value, index));
}
inline void SetMapMask(hw::Pc& pc, uint8_t mask) {
  pc.OutW(hw::kSequencerIndexPort, hw::Word(mask, hw::kMapMask));
}

// Write mode 0, replace, all bits, one plane at a time.
void PreparePlanarWrites(hw::Pc& pc);
// Leaves the registers as the drawing primitives expect them.
void RestorePlanarRegisters(hw::Pc& pc);

struct PlaneLayout {
  uint16_t segment = 0;
  uint16_t offset = 0;
  int32_t width_px = 0;  // pixels per line, Xmax - Xmin + 1
  uint16_t bytes_per_line = 0;
  int32_t planes = 0;
  int32_t first_line = 0;
  int32_t last_line = 0;  // the picture ends after this line
};

// Counters every sink keeps: byte index in the plane line, pixels left in it, the plane and
// the picture line.
struct LineCounters {
  uint16_t byte_index = 0;
  int32_t pixels_left = 0;
  int32_t plane = 0;
  int32_t line = 0;
};

// The plane mask is 1 shifted left by the plane; only its low byte reaches the map mask.
inline uint8_t PlaneMask(int32_t plane) {
  return plane < 8 ? static_cast<uint8_t>(1u << plane) : uint8_t{0};
}
// Moves to the next plane; true when the picture line is complete. Capped, so a header with
// no planes never overflows the counter.
inline bool NextPlane(LineCounters& c, int32_t planes) {
  c.plane = std::min(c.plane + 1, 256);
  if (c.plane != planes) return false;
  c.plane = 0;
  return true;
}

// The whole picture from the top of the screen, each plane line written into its plane. A plane
// line is gathered first and stored in one step when it ends (or the data end: Finish), with
// the effect of storing its bytes one by one: the whole bytes of the picture's width as they
// are, the last partial one through the bit mask, the padding after it nowhere.
class PlanarSink {
 public:
  PlanarSink(hw::Pc& pc, const PlaneLayout& layout);
  void Put(uint8_t value) { line_[c_.byte_index++] = value; }
  // Up to `count` Puts of `value`, at least one and no more than complete the plane line;
  // returns how many.
  int PutRun(uint8_t value, int count) {
    const int room = std::max(1, layout_.bytes_per_line - int{c_.byte_index});
    const int n = std::min(count, room);
    std::fill_n(line_.begin() + c_.byte_index, n, value);
    c_.byte_index = static_cast<uint16_t>(c_.byte_index + n);
    return n;
  }
  bool LineFull() const { return c_.byte_index >= layout_.bytes_per_line; }
  bool EndLine(bool test_end);
  // Stores the plane line begun when the data ended (the decoder calls it).
  void Finish() { Store(); }

 private:
  void Store();

  hw::Pc& pc_;
  PlaneLayout layout_;
  uint16_t d_;
  LineCounters c_;
  // A line holds one byte even with no bytes per line: the decoder puts one before it asks.
  std::vector<uint8_t> line_;
};

// Byte columns first_column..last_column (1-based) of lines first_line..last_line, the first
// of them at the top of the screen.
class WindowSink {
 public:
  // `layout` holds the window's lines; the picture also ends after `ymax`.
  WindowSink(hw::Pc& pc, const PlaneLayout& layout, int first_column, int last_column,
             int32_t ymax);
  void Put(uint8_t value);
  bool LineFull() const { return c_.byte_index >= layout_.bytes_per_line; }
  bool EndLine(bool test_end);

 private:
  hw::Pc& pc_;
  PlaneLayout layout_;
  int first_column_, last_column_;
  int32_t ymax_;
  uint16_t line_start_;
  uint16_t d_;
  LineCounters c_;
};

// CGA (two banks of 2000h) and Hercules (four banks of 2000h): every byte stored as it comes.
class BankSink {
 public:
  enum class Banks { kCga, kHercules };
  BankSink(hw::Pc& pc, Banks banks, uint16_t segment, uint16_t bytes_per_line, uint16_t ymax);
  void Put(uint8_t value) {
    pc_.Poke(segment_, d_++, value);
    ++byte_index_;
  }
  bool LineFull() const { return byte_index_ >= bytes_per_line_; }
  bool EndLine(bool test_end);

 private:
  hw::Pc& pc_;
  Banks banks_;
  uint16_t segment_, bytes_per_line_, ymax_;
  uint16_t d_ = 0;
  uint16_t byte_index_ = 0;
  int32_t line_ = 0;
};

}  // namespace picture
