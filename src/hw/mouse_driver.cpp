/*
 * Keeps the pointer position, button state, click counts and visibility counter of a mouse driver,
 * and answers interrupt 33h from them. The host feeds in moves and button changes; the program
 * polls through registers, and reading a button's click data clears its count. Saving and
 * restoring pack this state into a caller's buffer as 16-bit words behind a signature, in one
 * fixed field order that both sides must share.
 */
#include "hw/mouse_driver.h"

#include <algorithm>

namespace hw {
namespace {

// Marks a buffer that holds a state saved by function 16h, so that restoring a buffer that
// was never saved into (the caller's blanks) leaves the driver as it is.
constexpr uint8_t kSignature[4] = {'M', 'S', 'T', '1'};

// Appends words low byte first without checking the space left, so the caller must supply a large
// enough buffer.
class Writer {
 public:
  explicit Writer(std::span<uint8_t> out) : out_(out) {}
  void Put(int value) {
    const auto word = static_cast<uint16_t>(value);
    out_[at_++] = Lo(word);
    out_[at_++] = Hi(word);
  }
  void Bytes(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) out_[at_++] = b;
  }

 private:
  std::span<uint8_t> out_;
  size_t at_ = 0;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  // Sign-extends on return, so a visibility of -1, stored as FF FF, comes back as -1.
  int16_t Get() {
    const uint16_t word = Word(in_[at_ + 1], in_[at_]);
    at_ += 2;
    return static_cast<int16_t>(word);
  }
  bool Match(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) {
      if (in_[at_++] != b) return false;
    }
    return true;
  }

 private:
  std::span<const uint8_t> in_;
  size_t at_ = 0;
};

}  // namespace

// Leaves buttons_ alone: it mirrors what the host reported, and a button held during a reset must
// still count its release.
void MouseDriver::Reset() {
  visibility_ = -1;
  x_ = width_ / 2;
  y_ = height_ / 2;
  records_ = {};
}

void MouseDriver::SetRange(int width, int height) {
  // At least 1, so that the upper bound of the clamps below never drops under 0, which std::clamp
  // does not allow.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  x_ = std::clamp(x_, 0, width_ - 1);
  y_ = std::clamp(y_, 0, height_ - 1);
}

void MouseDriver::HostMove(int x, int y) {
  x_ = std::clamp(x, 0, width_ - 1);
  y_ = std::clamp(y, 0, height_ - 1);
}

void MouseDriver::HostButton(int button, bool down) {
  if (button < 0 || button >= static_cast<int>(records_.size())) return;
  const int bit = 1 << button;
  if (((buttons_ & bit) != 0) == down) return;  // no change, nothing to count
  ButtonRecord& record = records_[static_cast<size_t>(button)];
  if (down) {
    buttons_ |= bit;
    ++record.presses;
    record.press_x = static_cast<int16_t>(x_);
    record.press_y = static_cast<int16_t>(y_);
  } else {
    buttons_ &= ~bit;
    ++record.releases;
    record.release_x = static_cast<int16_t>(x_);
    record.release_y = static_cast<int16_t>(y_);
  }
}

void MouseDriver::Interrupt(Regs& regs, std::span<uint8_t> state_buffer) {
  // Without a driver the vector points nowhere useful; the program tests it before calling.
  if (!installed_) return;
  switch (regs.ax) {
    case 0x00:
      Reset();
      regs.ax = 0xFFFF;
      regs.bx = 2;
      break;
    case 0x01:
      // Hides nest: after two hides from 0 the counter is -2 and takes two shows to return. It
      // stops at 0, so surplus shows do not outweigh a later hide.
      visibility_ = std::min(visibility_ + 1, 0);
      break;
    case 0x02:
      --visibility_;
      break;
    case 0x03:
      regs.bx = static_cast<uint16_t>(buttons_);
      regs.cx = static_cast<uint16_t>(x_);
      regs.dx = static_cast<uint16_t>(y_);
      break;
    case 0x04:
      // The signed cast makes FFFFh count as -1, which HostMove clamps to 0.
      HostMove(static_cast<int16_t>(regs.cx), static_cast<int16_t>(regs.dx));
      break;
    case 0x05:
    case 0x06: {
      const bool press = regs.ax == 0x05;
      regs.ax = static_cast<uint16_t>(buttons_);
      if (regs.bx >= records_.size()) {
        regs.bx = regs.cx = regs.dx = 0;
        break;
      }
      ButtonRecord& record = records_[regs.bx];
      // A reference, so that zeroing it below clears the stored count; the recorded position
      // stays.
      uint16_t& count = press ? record.presses : record.releases;
      regs.bx = count;
      regs.cx = static_cast<uint16_t>(press ? record.press_x : record.release_x);
      regs.dx = static_cast<uint16_t>(press ? record.press_y : record.release_y);
      count = 0;
      break;
    }
    case 0x15:
      regs.bx = kStateSize;
      break;
    case 0x16:
      if (state_buffer.size() >= kStateSize) SaveState(state_buffer);
      break;
    case 0x17:
      if (state_buffer.size() >= kStateSize) RestoreState(state_buffer);
      break;
    default:
      break;
  }
}

void MouseDriver::SaveState(std::span<uint8_t> buffer) const {
  // The signature, three words and three records of six words fill 4 + 6 + 36 = 46 bytes; the rest
  // stays zero.
  std::fill_n(buffer.begin(), kStateSize, uint8_t{0});
  Writer out(buffer);
  out.Bytes(kSignature);
  out.Put(visibility_);
  out.Put(x_);
  out.Put(y_);
  for (const ButtonRecord& r : records_) {
    out.Put(r.presses);
    out.Put(r.releases);
    out.Put(r.press_x);
    out.Put(r.press_y);
    out.Put(r.release_x);
    out.Put(r.release_y);
  }
}

void MouseDriver::RestoreState(std::span<const uint8_t> buffer) {
  Reader in(buffer);
  if (!in.Match(kSignature)) return;
  // The buttons stay as the hardware has them; everything the driver counts comes back.
  visibility_ = std::min<int>(in.Get(), 0);
  // Read in separate statements because the order in which call arguments are evaluated is not
  // fixed. HostMove then fits the position to the present range, which may differ from the one at
  // saving.
  const int x = in.Get();
  const int y = in.Get();
  HostMove(x, y);
  for (ButtonRecord& r : records_) {
    // The cast undoes the sign: a count of 40000 is read as -25536 and becomes 40000 again.
    r.presses = static_cast<uint16_t>(in.Get());
    r.releases = static_cast<uint16_t>(in.Get());
    r.press_x = in.Get();
    r.press_y = in.Get();
    r.release_x = in.Get();
    r.release_y = in.Get();
  }
}

}  // namespace hw
