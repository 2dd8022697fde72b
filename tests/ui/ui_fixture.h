// A fresh machine in 640x480 with 16 colours and the start-up colour set for every test, with
// timed input, the text log and direct views of the planes.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/pc.h"
#include "hw/text_log.h"
#include "support/test_host.h"

namespace ui_test {

// Thrown by the host when a wait polls far longer than any test needs: a hang becomes a failure.
struct TooManyPolls {};

inline std::filesystem::path LogPath() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name() + ".log";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return std::filesystem::path(::testing::TempDir()) / name;
}

class UiTest : public ::testing::Test {
 protected:
  static constexpr int kPollLimit = 200000;
  static constexpr int kVisibleBytes = 38400;

  explicit UiTest(hw::PcConfig config = test::TestMachine::DefaultConfig())
      : log_path_(LogPath()), log_(log_path_), machine_(config) {
    pc().SetTextLog(&log_);
    host().OnPoll([this](hw::Pc& machine) { RunTimedEvents(machine); });
    gfx::SetVideoMode(0x12);
    int status = 0;
    gfx::MouseReset(status);
    gfx::UiConfigTable& c = gfx::UiConfig();
    c = {};
    c[gfx::kDisplayCode] = 8;
    c[gfx::kShadowColour] = 1;
    c[gfx::kCellHeight] = 16;
    c[gfx::kSaveParagraph] = static_cast<int16_t>(0xAA00);
    c[gfx::kMouseStatus] = static_cast<int16_t>(status);
    c[gfx::kTitleColours] = 0x0F01;
    c[gfx::kPanelColours] = 0x0F01;
    c[gfx::kTextColours] = 0x0F00;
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
  std::vector<std::string> Log() {
    std::ifstream in(log_path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return std::vector<std::string>(
        lines.begin() + static_cast<long>(std::min(mark_, lines.size())), lines.end());
  }
  void MarkLog() { mark_ += Log().size(); }

  int Pixel(int x, int y) {
    const auto offset = static_cast<uint16_t>(80 * y + x / 8);
    const int bit = 7 - x % 8;
    int colour = 0;
    for (int p = 0; p < 4; ++p) colour |= ((pc().vga().PlaneByte(p, offset) >> bit) & 1) << p;
    return colour;
  }
  void SetPixel(int x, int y, int colour) {
    const auto offset = static_cast<uint16_t>(80 * y + x / 8);
    const int bit = 7 - x % 8;
    for (int p = 0; p < 4; ++p) {
      auto byte = pc().vga().PlaneByte(p, offset);
      byte = static_cast<uint8_t>((byte & ~(1 << bit)) | (((colour >> p) & 1) << bit));
      pc().vga().SetPlaneByte(p, offset, byte);
    }
  }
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
    if (host().polls() > kPollLimit) throw TooManyPolls{};
    while (!timed_.empty() && timed_.begin()->first <= host().elapsed_ms()) {
      auto event = std::move(timed_.begin()->second);
      timed_.erase(timed_.begin());
      event(machine);
    }
  }

  std::filesystem::path log_path_;
  hw::TextLog log_;
  test::TestMachine machine_;
  std::multimap<int64_t, std::function<void(hw::Pc&)>> timed_;
  size_t mark_ = 0;
};

}  // namespace ui_test
