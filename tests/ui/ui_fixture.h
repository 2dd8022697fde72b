// A fresh machine in 640x480 with 16 colours and the start-up colour set for every test, with
// timed input, the text log and direct views of the planes.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/pc.h"
#include "hw/text_log.h"
#include "support/log_lines.h"
#include "support/planes.h"
#include "support/temp_folder.h"
#include "support/test_host.h"
#include "support/ui_screen.h"

namespace ui_test {

inline std::filesystem::path LogPath() {
  return std::filesystem::path(::testing::TempDir()) / (test::CurrentTestName() + ".log");
}

class UiTest : public ::testing::Test {
 protected:
  // A wait that polls far longer than any test needs throws test::TooManyPolls.
  static constexpr int kPollLimit = 200000;
  static constexpr int kVisibleBytes = 38400;

  explicit UiTest(hw::PcConfig config = test::TestMachine::DefaultConfig())
      : log_path_(LogPath()),
        log_(log_path_),
        log_reader_(log_path_),
        machine_(config, {.poll_limit = kPollLimit}) {
    pc().SetTextLog(&log_);
    host().OnPoll([this](hw::Pc& machine) { RunTimedEvents(machine); });
    test::StartUpScreen();
    gfx::UiConfigTable& c = gfx::UiConfig();
    c[gfx::kDisabledColours] = 0x0F0C;
    c[gfx::kHighlightColours] = 0x010F;
    gfx::MouseShow();
  }

  hw::Pc& pc() { return machine_.pc; }
  test::TestHost& host() { return machine_.host; }
  double Seconds() { return host().ElapsedSeconds(); }

  // `event` runs at the first poll `ms` milliseconds or more from now.
  void After(int64_t ms, std::function<void(hw::Pc&)> event) {
    timed_.emplace(host().elapsed_ms() + ms, std::move(event));
  }
  void KeyAfter(int64_t ms, char c) {
    After(ms, [c](hw::Pc& m) { test::TestHost::PushKey(m, c); });
  }
  void ButtonAfter(int64_t ms, int button, bool down) {
    After(ms, [button, down](hw::Pc& m) { m.mouse().HostButton(button, down); });
  }
  void PushKey(char c) { test::TestHost::PushKey(pc(), c); }
  void PushScan(uint8_t scan) { test::TestHost::PushScan(pc(), scan); }

  // Text log lines written since the test began (or since the last MarkLog()).
  test::LogLines Log() { return log_reader_.Lines(); }
  void MarkLog() { log_reader_.Mark(); }

  int Pixel(int x, int y) { return test::PixelColour(pc().vga(), x, y); }
  void SetPixel(int x, int y, int colour) { test::SetPixelColour(pc().vga(), x, y, colour); }
  // Colour (x + y) % 16 everywhere: every colour in every byte, so stray writes show.
  void FillPattern() {
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) SetPixel(x, y, (x + y) % 16);
    }
  }
  void FillColour(int colour) {
    uint32_t value = 0;
    for (int p = 0; p < 4; ++p) {
      if (colour & (1 << p)) value |= 0xFFu << (8 * p);
    }
    for (int i = 0; i < kVisibleBytes; ++i) pc().vga().SetPlanes(static_cast<uint16_t>(i), value);
  }
  // The four planes of the visible page.
  std::vector<uint32_t> Screen() {
    std::vector<uint32_t> all(kVisibleBytes);
    for (int i = 0; i < kVisibleBytes; ++i)
      all[size_t(i)] = pc().vga().Planes(static_cast<uint16_t>(i));
    return all;
  }
  uint32_t Planes(int offset) { return pc().vga().Planes(static_cast<uint16_t>(offset)); }
  bool PointerVisible() { return pc().mouse().pointer_visible(); }

 private:
  void RunTimedEvents(hw::Pc& machine) {
    while (!timed_.empty() && timed_.begin()->first <= host().elapsed_ms()) {
      auto event = std::move(timed_.begin()->second);
      timed_.erase(timed_.begin());
      event(machine);
    }
  }

  std::filesystem::path log_path_;
  hw::TextLog log_;
  test::LogReader log_reader_;
  test::TestMachine machine_;
  std::multimap<int64_t, std::function<void(hw::Pc&)>> timed_;
};

}  // namespace ui_test
