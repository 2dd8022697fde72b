// A machine in 640x480 with 16 colours over a private folder that holds a plain picture as the
// current picture, with input scheduled on the virtual clock as a script would deliver it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "digitise/calibration.h"
#include "digitise/pick_point.h"
#include "hw/keyboard.h"
#include "picture/grafmess.h"
#include "support/pcx_bytes.h"
#include "support/temp_folder.h"
#include "ui/ui_fixture.h"

namespace digitise_test {

inline hw::PcConfig FolderConfig(bool mouse, double start_seconds) {
  hw::PcConfig config;
  config.folder = test::FreshTestFolder("grafmess_digitise_");
  config.mouse_driver = mouse;
  config.start_seconds = start_seconds;
  return config;
}

// A 640x480 PCX of four planes in one colour with the standard palette, run-length encoded.
inline std::string PlainPcx(int colour) {
  test::PcxFields header;
  header.palette = test::EgaPalette();
  return test::AsString(test::PlainPcx(colour, header));
}

class DigitiseTest : public ui_test::UiTest {
 protected:
  static constexpr int kPictureColour = 15;

  explicit DigitiseTest(bool mouse = true, double start_seconds = 12 * 3600.0)
      : UiTest(FolderConfig(mouse, start_seconds)), folder_(pc().config().folder) {
    WriteFile("PLAIN.PCX", PlainPcx(kPictureColour));
    picture::CurrentPicture() = "PLAIN.PCX";
    picture::ColourPicture() = 1;
  }
  ~DigitiseTest() override {
    if (!HasFailure()) std::filesystem::remove_all(folder_);
  }

  void WriteFile(const std::string& name, const std::string& bytes) {
    test::WriteText(folder_ / name, bytes);
  }
  std::string ReadFile(const std::string& name) { return test::ReadText(folder_ / name); }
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
    return test::HasLine(Log(), std::to_string(y) + " " + std::to_string(column) + " " + utf8);
  }
  bool LogContains(const std::string& utf8) { return test::CountLinesWith(Log(), utf8) > 0; }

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
