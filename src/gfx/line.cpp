// Lines, boxes and frames through set/reset: the colour reaches all four planes in one byte
// write, combined with the old pixels by the function select (replace or XOR).
#include <algorithm>
#include <cstdlib>

#include "gfx/gfx.h"
#include "gfx/ui_config.h"
#include "gfx/vga_access.h"

namespace gfx {
namespace detail {

void HorizontalRun(hw::Pc& pc, int x_left, int x_right, int y) {
  if (y < 0 || y >= kScreenHeight) return;
  x_left = std::max(x_left, 0);
  x_right = std::min(x_right, kScreenWidth - 1);
  if (x_left > x_right) return;
  const uint16_t first = PixelOffset(x_left, y);
  const uint16_t last = PixelOffset(x_right, y);
  const auto first_mask = static_cast<uint8_t>(0xFF >> (x_left % 8));
  const auto last_mask = static_cast<uint8_t>(0xFF << (7 - x_right % 8));
  auto write = [&pc](uint16_t offset) {
    static_cast<void>(ReadVideo(pc, offset));
    WriteVideo(pc, offset, 0xFF);
  };
  if (first == last) {
    SetGraphics(pc, hw::kBitMask, static_cast<uint8_t>(first_mask & last_mask));
    write(first);
    return;
  }
  SetGraphics(pc, hw::kBitMask, first_mask);
  write(first);
  if (last - first > 1) {
    SetGraphics(pc, hw::kBitMask, 0xFF);
    for (uint16_t offset = static_cast<uint16_t>(first + 1); offset < last; ++offset) {
      write(offset);
    }
  }
  SetGraphics(pc, hw::kBitMask, last_mask);
  write(last);
}

}  // namespace detail

namespace {

using namespace detail;

// Collects the pixels of one video byte into one bit mask, so a byte is written once and
// every pixel of a line exactly once (an XOR line drawn twice leaves no trace).
class ByteCollector {
 public:
  explicit ByteCollector(hw::Pc& pc) : pc_(pc) {}
  void Add(int x, int y) {
    if (!OnScreen(x, y)) {
      Flush();
      return;
    }
    const uint16_t offset = PixelOffset(x, y);
    if (mask_ != 0 && offset != offset_) Flush();
    offset_ = offset;
    mask_ = static_cast<uint8_t>(mask_ | PixelBit(x));
  }
  void Flush() {
    if (mask_ == 0) return;
    SetGraphics(pc_, hw::kBitMask, mask_);
    static_cast<void>(ReadVideo(pc_, offset_));
    WriteVideo(pc_, offset_, 0xFF);
    mask_ = 0;
  }

 private:
  hw::Pc& pc_;
  uint16_t offset_ = 0;
  uint8_t mask_ = 0;
};

void VerticalRun(hw::Pc& pc, int x, int y1, int y2) {
  if (x < 0 || x >= kScreenWidth) return;
  if (std::max(y1, y2) < 0 || std::min(y1, y2) >= kScreenHeight) return;
  const int step = y2 > y1 ? 1 : -1;
  const int to = std::clamp(y2, 0, kScreenHeight - 1);
  SetGraphics(pc, hw::kBitMask, PixelBit(x));
  for (int y = std::clamp(y1, 0, kScreenHeight - 1);; y += step) {
    const uint16_t offset = PixelOffset(x, y);
    static_cast<void>(ReadVideo(pc, offset));
    WriteVideo(pc, offset, 0xFF);
    if (y == to) break;
  }
}

// Bresenham from (x1, y1) towards (x2, y2); the tie (error 0) steps diagonally.
void SlantedLine(hw::Pc& pc, int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const bool x_major = dx >= dy;
  const int major = x_major ? dx : dy;
  const int minor = x_major ? dy : dx;
  const int step_x = x2 > x1 ? 1 : -1;
  const int step_y = y2 > y1 ? 1 : -1;
  const int inc1 = 2 * minor;
  const int inc2 = 2 * (minor - major);
  int error = 2 * minor - major;
  int x = x1;
  int y = y1;
  ByteCollector collector(pc);
  for (int i = 0;; ++i) {
    collector.Add(x, y);
    // Each scan line of a y-major line holds one pixel; its byte is written at once.
    if (!x_major) collector.Flush();
    if (i == major) break;
    if (error >= 0) {
      x += step_x;
      y += step_y;
      error += inc2;
    } else {
      if (x_major) {
        x += step_x;
      } else {
        y += step_y;
      }
      error += inc1;
    }
  }
  collector.Flush();
}

int Short(int value) {
  return static_cast<int16_t>(value);
}

}  // namespace

void GLine(int x1, int y1, int x2, int y2, int colour) {
  x1 = Short(x1), y1 = Short(y1), x2 = Short(x2), y2 = Short(y2);
  hw::Pc& pc = hw::Machine();
  SetGraphics(pc, hw::kGraphicsMode, kWriteMode0);
  SetGraphics(pc, hw::kSetReset, static_cast<uint8_t>(LowByte(colour)));
  SetGraphics(pc, hw::kDataRotate, static_cast<uint8_t>(HighByte(colour)));
  SetGraphics(pc, hw::kEnableSetReset, 0x0F);
  if (y1 == y2) {
    HorizontalRun(pc, std::min(x1, x2), std::max(x1, x2), y1);
  } else if (x1 == x2) {
    VerticalRun(pc, x1, y1, y2);
  } else {
    SlantedLine(pc, x1, y1, x2, y2);
  }
  SetGraphics(pc, hw::kEnableSetReset, 0x00);
  SetGraphics(pc, hw::kDataRotate, 0x00);
  SetGraphics(pc, hw::kBitMask, 0xFF);
}

void GBox(int x1, int y1, int x2, int y2, int colour) {
  y1 = Short(y1), y2 = Short(y2);
  // Rows off the screen draw nothing, so the loop covers only the visible ones.
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  for (int y = top; y <= bottom; ++y) GLine(x1, y, x2, y, colour);
}

void GFrame(int x1, int y1, int x2, int y2, int colour) {
  GLine(x1, y1, x2, y1, colour);
  GLine(x1, y2, x2, y2, colour);
  GLine(x1, y1, x1, y2, colour);
  GLine(x2, y1, x2, y2, colour);
}

}  // namespace gfx
