// The shell's tests run the program as a script does: the shared test host with keystrokes one
// every half second, and a run that never ends becomes a failure.
#pragma once
#include <filesystem>
#include <string>

#include "hw/pc.h"
#include "support/pcx_bytes.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace shell_test {

inline constexpr test::TestHost::Options kScriptKeys{.event_gap_ms = 500, .poll_limit = 600'000};

// A machine of the standard configuration but for the display adapter.
inline hw::PcConfig OnAdapter(hw::Adapter adapter) {
  hw::PcConfig config;
  config.adapter = adapter;
  return config;
}

// The adapter as a test name.
inline const char* AdapterCaseName(hw::Adapter adapter) {
  switch (adapter) {
    case hw::Adapter::kVga:
      return "Vga";
    case hw::Adapter::kVgaMono:
      return "VgaMono";
    case hw::Adapter::kEga:
      return "Ega";
    case hw::Adapter::kEgaMono:
      return "EgaMono";
    case hw::Adapter::kCga:
      return "Cga";
    case hw::Adapter::kHercules:
      return "Hercules";
    case hw::Adapter::kHerculesDriver:
      return "HerculesDriver";
    case hw::Adapter::kMcga:
      return "Mcga";
    case hw::Adapter::kNone:
      return "None";
  }
  return "Unknown";
}

// A fresh folder of its own for each test.
inline std::filesystem::path FreshFolder(const std::string& name) {
  return test::FreshFolder(std::filesystem::temp_directory_path() / ("grafmess_shell_" + name));
}

// A 640x480 picture with 4 planes of 1 bit, run-length encoded, every pixel colour 0.
inline void WriteBlankPcx(const std::filesystem::path& file) {
  test::PcxFields header;
  header.hres = 0;
  header.vres = 0;
  test::WriteBytes(file, test::PlainPcx(0, header));
}

}  // namespace shell_test
