// A fresh machine over a private folder, in 640x480 with 16 colours, and PCX files made to
// measure for the picture tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/dos_drive.h"
#include "hw/pc.h"
#include "shell/program_state.h"
#include "support/pcx_bytes.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace picture_test {

using test::MakePcx;
using test::PcxFields;
using test::PutWord;

// `count` literal bytes that are never counts (values below C0h).
inline std::vector<uint8_t> Literals(size_t count, uint8_t value) {
  return std::vector<uint8_t>(count, value);
}

class PictureMachine : public ::testing::Test {
 protected:
  PictureMachine() {
    folder_ = test::MakeTempFolder("grafmess-picture-");
    hw::PcConfig config;
    config.folder = folder_;
    pc_ = std::make_unique<hw::Pc>(config, &host_);
    scope_ = std::make_unique<hw::MachineScope>(*pc_);
    shell::ResetProgramState();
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
    test::WriteBytes(folder_ / name, bytes);
  }
  std::vector<uint8_t> ReadFile(const std::string& name) const {
    return test::ReadBytes(folder_ / name);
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
  // Queued keys wait until the program has taken the one before.
  test::TestHost host_{{.wait_for_empty_keyboard = true}};
  std::unique_ptr<hw::Pc> pc_;
  std::unique_ptr<hw::MachineScope> scope_;
};

}  // namespace picture_test
