// The resident mouse driver behind interrupt 33h.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "hw/regs.h"

namespace hw {

class MouseDriver {
 public:
  explicit MouseDriver(bool installed) : installed_(installed) {}
  bool installed() const { return installed_; }

  // Interrupt 33h, functions 0 (reset), 1 (show), 2 (hide), 3 (state), 4 (set position),
  // 5 (press data), 6 (release data), 15h (state size), 16h (save state), 17h (restore).
  // ES:DX of functions 16h and 17h address `state_buffer`, which the Pc maps from memory.
  void Interrupt(Regs& regs, std::span<uint8_t> state_buffer);

  // Host side: the pointer moved (picture pixels) or a button went down or up
  // (0 left, 1 right, 2 middle).
  void HostMove(int x, int y);
  void HostButton(int button, bool down);

  // What the front end draws: the pointer is shown while the visibility counter is 0.
  bool pointer_visible() const { return installed_ && visibility_ == 0; }
  int x() const { return x_; }
  int y() const { return y_; }
  int buttons() const { return buttons_; }
  // The driver's coordinate range follows the mode (set by the Pc on a mode switch).
  void SetRange(int width, int height);

  // Bytes of driver state that functions 16h and 17h carry.
  static constexpr uint16_t kStateSize = 64;

 private:
  struct ButtonRecord {
    uint16_t presses = 0, releases = 0;
    int16_t press_x = 0, press_y = 0, release_x = 0, release_y = 0;
  };
  void Reset();
  void SaveState(std::span<uint8_t> buffer) const;
  void RestoreState(std::span<const uint8_t> buffer);

  bool installed_;
  int visibility_ = -1;  // hidden after a reset
  int x_ = 0, y_ = 0, buttons_ = 0;
  int width_ = 640, height_ = 480;
  std::array<ButtonRecord, 3> records_{};
};

}  // namespace hw
