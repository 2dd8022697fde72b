// A fresh machine over a private folder, in 640x480 with 16 colours, and PCX files made to
// measure for the picture tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/dos_drive.h"
#include "hw/keyboard.h"
#include "hw/pc.h"

namespace picture_test {

// Advances a virtual clock by 1 ms per poll and feeds queued keystrokes one at a time.
class KeyHost : public hw::Host {
 public:
  void Poll(hw::Pc& pc) override {
    ms_ += 1;
    ++polls_;
    if (!keys_.empty() && pc.keyboard().empty()) {
      pc.keyboard().Push(keys_.front().first, keys_.front().second);
      keys_.pop_front();
    }
  }
  double ElapsedSeconds() override { return static_cast<double>(ms_) / 1000.0; }
  void Bell() override { ++bells_; }
  void QueueKey(uint8_t ascii, uint8_t scan) { keys_.emplace_back(ascii, scan); }
  int bells() const { return bells_; }
  long polls() const { return polls_; }

 private:
  long ms_ = 0;
  long polls_ = 0;
  int bells_ = 0;
  std::deque<std::pair<uint8_t, uint8_t>> keys_;
};

// The header fields a test may vary; the defaults are the standard 640x480x16 picture.
struct PcxFields {
  uint8_t identification = 10;
  uint8_t version = 5;
  uint8_t encoding = 1;
  uint8_t bits_per_pixel = 1;
  int xmin = 0, ymin = 0, xmax = 639, ymax = 479;
  int hres = 640, vres = 480;
  uint8_t planes = 4;
  int bytes_per_line = 80;
  std::array<uint8_t, 48> palette{};
};

inline void PutWord(std::vector<uint8_t>& bytes, size_t offset, int value) {
  bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

inline std::vector<uint8_t> MakePcx(const PcxFields& f, const std::vector<uint8_t>& data = {}) {
  std::vector<uint8_t> file(128, 0);
  file[0] = f.identification;
  file[1] = f.version;
  file[2] = f.encoding;
  file[3] = f.bits_per_pixel;
  PutWord(file, 4, f.xmin);
  PutWord(file, 6, f.ymin);
  PutWord(file, 8, f.xmax);
  PutWord(file, 10, f.ymax);
  PutWord(file, 12, f.hres);
  PutWord(file, 14, f.vres);
  std::copy(f.palette.begin(), f.palette.end(), file.begin() + 16);
  file[65] = f.planes;
  PutWord(file, 66, f.bytes_per_line);
  file.resize(128 + data.size());
  std::copy(data.begin(), data.end(), file.begin() + 128);
  return file;
}

// `count` literal bytes that are never counts (values below C0h).
inline std::vector<uint8_t> Literals(size_t count, uint8_t value) {
  return std::vector<uint8_t>(count, value);
}

class PictureMachine : public ::testing::Test {
 protected:
  PictureMachine() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "grafmess-picture-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    hw::PcConfig config;
    config.folder = folder_;
    pc_ = std::make_unique<hw::Pc>(config, &host_);
    scope_ = std::make_unique<hw::MachineScope>(*pc_);
    gfx::UiConfig().fill(0);
    gfx::UiConfig(gfx::kCellHeight) = 16;
    gfx::UiConfig(gfx::kDisplayCode) = 8;
    gfx::SetVideoMode(0x12);
  }
  ~PictureMachine() override {
    scope_.reset();
    pc_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> ReadFile(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  uint8_t Plane(int plane, int offset) const {
    return pc_->vga().PlaneByte(plane, static_cast<uint16_t>(offset));
  }
  // All four planes of the screen to one colour pattern per plane.
  void FillPlanes(uint8_t value) {
    for (int offset = 0; offset < 0x10000; ++offset) {
      pc_->vga().SetPlanes(static_cast<uint16_t>(offset), value * 0x01010101u);
    }
  }

  std::filesystem::path folder_;
  KeyHost host_;
  std::unique_ptr<hw::Pc> pc_;
  std::unique_ptr<hw::MachineScope> scope_;
};

}  // namespace picture_test
