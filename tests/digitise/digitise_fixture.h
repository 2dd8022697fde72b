// A machine in 640x480 with 16 colours over a private folder that holds a plain picture as the
// current picture, with input scheduled on the virtual clock as a script would deliver it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "digitise/calibration.h"
#include "digitise/pick_point.h"
#include "hw/keyboard.h"
#include "picture/grafmess.h"
#include "ui/ui_fixture.h"

namespace digitise_test {

inline std::filesystem::path TestFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return std::filesystem::temp_directory_path() /
         ("grafmess_digitise_" + name + "_" + std::to_string(getpid()));
}

inline hw::PcConfig FolderConfig(bool mouse, double start_seconds) {
  const std::filesystem::path folder = TestFolder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  hw::PcConfig config;
  config.folder = folder;
  config.mouse_driver = mouse;
  config.start_seconds = start_seconds;
  return config;
}

// A 640x480 PCX of four planes in one colour, run-length encoded.
inline std::string PlainPcx(int colour) {
  std::string pcx(128, '\0');
  pcx[0] = 10;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 1;
  const auto word = [&](size_t at, int value) {
    pcx[at] = static_cast<char>(value & 0xFF);
    pcx[at + 1] = static_cast<char>(value >> 8);
  };
  word(8, 639);
  word(10, 479);
  word(12, 640);
  word(14, 480);
  // The standard colours of the 16-colour modes, as 8-bit intensities.
  static const int kEga[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                  {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                  {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                  {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  for (size_t i = 0; i < 16; ++i) {
    for (size_t c = 0; c < 3; ++c) pcx[16 + 3 * i + c] = static_cast<char>(kEga[i][c]);
  }
  pcx[65] = 4;
  word(66, 80);
  for (int line = 0; line < 480; ++line) {
    for (int plane = 0; plane < 4; ++plane) {
      const char byte = ((colour >> plane) & 1) != 0 ? '\xFF' : '\0';
      pcx += {'\xFF', byte, '\xD1', byte};  // 63 + 17 = 80 bytes
    }
  }
  return pcx;
}

class DigitiseTest : public ui_test::UiTest {
 protected:
  static constexpr int kPictureColour = 15;

  explicit DigitiseTest(bool mouse = true, double start_seconds = 12 * 3600.0)
      : UiTest(FolderConfig(mouse, start_seconds)), folder_(pc().config().folder) {
    WriteFile("PLAIN.PCX", PlainPcx(kPictureColour));
    picture::CurrentPicture() = "PLAIN.PCX";
    picture::ColourPicture() = 1;
    digitise::Calibration() = {};
    digitise::LastPick() = {};
  }
  ~DigitiseTest() override {
    picture::CurrentPicture() = "grafmess.pic";
    picture::ColourPicture() = 0;
    digitise::Calibration() = {};
    if (!HasFailure()) std::filesystem::remove_all(folder_);
  }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(folder_ / name); }
  std::vector<std::string> FolderFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Input at increasing moments: each event `pace_ms` after the one before it, as a script
  // delivers it.
  void Pace(int64_t ms) { pace_ms_ = ms; }
  // Later events count from now (after a command has run).
  void FromNow() { next_ms_ = host().elapsed_ms(); }
  void Wait(int64_t ms) { next_ms_ += ms; }
  void Key(char c) { KeyAfter(Next(), c); }
  void Type(const std::string& text) {
    for (const char c : text) Key(c);
  }
  void Scan(uint8_t scan) {
    After(Next(), [scan](hw::Pc& m) { test::TestHost::PushScan(m, scan); });
  }
  // A left click: press, and release 50 ms later.
  void Click(int x, int y) {
    const int64_t at = Next();
    After(at, [x, y](hw::Pc& m) {
      m.mouse().HostMove(x, y);
      m.mouse().HostButton(0, true);
    });
    After(at + 50, [](hw::Pc& m) { m.mouse().HostButton(0, false); });
  }
  void Move(int x, int y) {
    After(Next(), [x, y](hw::Pc& m) { m.mouse().HostMove(x, y); });
  }
  void Button(int button, bool down) { ButtonAfter(Next(), button, down); }
  // Runs `check` at the moment of the next event, while the code under test runs.
  void Check(std::function<void()> check) {
    After(Next(), [check = std::move(check)](hw::Pc&) { check(); });
  }

  // Whether the text log holds a line with this text (code page 437 converted to UTF-8 as
  // the log writes it) at pixel row y and column `column`.
  bool Logged(int y, int column, const std::string& utf8) {
    const std::string line = std::to_string(y) + " " + std::to_string(column) + " " + utf8;
    for (const std::string& logged : Log()) {
      if (logged == line) return true;
    }
    return false;
  }
  bool LogContains(const std::string& utf8) {
    for (const std::string& logged : Log()) {
      if (logged.find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  std::filesystem::path folder_;

 private:
  int64_t Next() {
    next_ms_ += pace_ms_;
    return next_ms_ - host().elapsed_ms();
  }
  int64_t pace_ms_ = 500;
  int64_t next_ms_ = 0;
};

class NoMouseTest : public DigitiseTest {
 protected:
  NoMouseTest() : DigitiseTest(false) {}
};

// The examples' calibration: origin (100, 400), abscissa point (500, 400), ordinate point
// (100, 50), linear from 0 to 10 and from 0 to 100.
inline digitise::CalibrationRecord LinearExample() {
  digitise::CalibrationRecord c;
  c.OriginX = 100;
  c.AbscissaX = 500;
  c.OriginUp = 79;
  c.OrdinateUp = 429;
  c.LeftValue = 0;
  c.RightValue = 10;
  c.LowerValue = 0;
  c.UpperValue = 100;
  return c;
}

}  // namespace digitise_test
