// A fresh machine in 640x480 with 16 colours whose drive is a scratch folder holding a copy of
// a 16-colour sample chart, so that display and write benchmarks touch no build output.
#pragma once
#include <filesystem>
#include <string>

#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/pc.h"
#include "hw/quiet_host.h"

namespace bench {

inline constexpr const char* kPicture = "LINEAR.PCX";

// The scratch folder, made once per run and removed at exit.
const std::filesystem::path& ScratchFolder();

class BenchMachine {
 public:
  BenchMachine() : pc_(Config(), &host_), scope_(pc_) {
    gfx::UiConfig().fill(0);
    gfx::SetVideoMode(0x12);
    gfx::UiConfig(gfx::kDisplayCode) = 8;
  }
  hw::Pc& pc() { return pc_; }

 private:
  static hw::PcConfig Config() {
    hw::PcConfig config;
    config.folder = ScratchFolder();
    return config;
  }
  hw::QuietHost host_;
  hw::Pc pc_;
  hw::MachineScope scope_;
};

}  // namespace bench
