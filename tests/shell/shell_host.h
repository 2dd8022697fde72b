// A machine for the shell's tests: a virtual clock of 1 ms per poll and keystrokes delivered
// one every half second, as a script delivers them.
#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "hw/keyboard.h"
#include "hw/pc.h"

namespace shell_test {

class KeyHost : public hw::Host {
 public:
  void Poll(hw::Pc& pc) override {
    ++polls_;
    if (!keys_.empty() && polls_ >= next_key_ms_) {
      pc.keyboard().Push(keys_.front().first, keys_.front().second);
      keys_.pop_front();
      next_key_ms_ = polls_ + kKeyGapMs;
    }
    if (polls_ > kGiveUpMs) throw std::runtime_error("the program never ended");
  }
  double ElapsedSeconds() override { return static_cast<double>(polls_) / 1000.0; }

  // A companion program runs in text mode; the mode it found is noted.
  void ProgramStarting(hw::Pc& pc) override { program_modes_.push_back(pc.video_mode()); }
  const std::vector<int>& program_modes() const { return program_modes_; }

  void Key(uint8_t ascii, uint8_t scan) { keys_.emplace_back(ascii, scan); }
  void Extended(uint8_t scan) { Key(0, scan); }
  void Enter() { Key(13, hw::scan::kEnter); }
  bool keys_left() const { return !keys_.empty(); }

 private:
  static constexpr uint64_t kKeyGapMs = 500;
  static constexpr uint64_t kGiveUpMs = 600'000;
  uint64_t polls_ = 0;
  uint64_t next_key_ms_ = kKeyGapMs;
  std::deque<std::pair<uint8_t, uint8_t>> keys_;
  std::vector<int> program_modes_;
};

// A fresh folder of its own for each test.
inline std::filesystem::path FreshFolder(const std::string& name) {
  const auto folder = std::filesystem::temp_directory_path() / ("grafmess_shell_" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// A 640x480 picture with 4 planes of 1 bit, run-length encoded, every pixel colour 0.
inline void WriteBlankPcx(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes(128, 0);
  bytes[0] = 10;                       // identification
  bytes[1] = 5;                        // version
  bytes[2] = 1;                        // run-length encoding
  bytes[3] = 1;                        // bits per pixel
  bytes[8] = 0x7F, bytes[9] = 0x02;    // Xmax 639
  bytes[10] = 0xDF, bytes[11] = 0x01;  // Ymax 479
  bytes[65] = 4;                       // planes
  bytes[66] = 80;                      // bytes per line and plane
  for (int line = 0; line < 480 * 4; ++line) {
    for (const uint8_t b : {uint8_t{0xFF}, uint8_t{0x00}, uint8_t{0xD1}, uint8_t{0x00}}) {
      bytes.push_back(b);  // 63 + 17 = 80 zero bytes
    }
  }
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace shell_test
