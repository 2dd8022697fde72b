#include "pcx_readers.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gfx/module_state.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/keyboard.h"
#include "hw/pc.h"
#include "picture/grafmess.h"
#include "picture/module_state.h"
#include "picture/pcx_decoders.h"
#include "picture/pcxheadr.h"
#include "picture/scrtools.h"
#include "ui/module_state.h"

namespace fuzzing {
namespace {

constexpr const char* kName = "FUZZ.PCX";

// Answers every wait: the window view's arrow keys, then Escape for ever.
class ScriptedHost : public hw::Host {
 public:
  void Poll(hw::Pc& pc) override {
    elapsed_ms_ += 1;
    if (!pc.keyboard().empty()) return;
    constexpr std::array<uint8_t, 5> kArrows = {hw::scan::kRight, hw::scan::kDown, hw::scan::kRight,
                                                hw::scan::kUp, hw::scan::kLeft};
    if (next_ < kArrows.size()) {
      pc.keyboard().Push(0, kArrows[next_++]);
    } else {
      pc.keyboard().Push(27, hw::scan::kEscape);
    }
  }
  double ElapsedSeconds() override { return static_cast<double>(elapsed_ms_) / 1000.0; }
  // Every input starts at the same moment, so that a finding replays the same way alone.
  void Restart() {
    next_ = 0;
    elapsed_ms_ = 0;
  }

 private:
  int64_t elapsed_ms_ = 0;
  size_t next_ = 0;
};

// Where the picture is kept: in memory where the system offers a memory file system, as
// every input is written there and read back several times.
std::filesystem::path FolderParent() {
  std::error_code error;
  const std::filesystem::path memory = "/dev/shm";
  if (std::filesystem::is_directory(memory, error) && access(memory.c_str(), W_OK) == 0) {
    return memory;
  }
  return std::filesystem::temp_directory_path();
}

// The private folder, made once per process and removed at its end.
class Folder {
 public:
  Folder() {
    std::string pattern = (FolderParent() / "grafmess-pcx-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& PrivateFolder() {
  static Folder folder;
  return folder.path();
}

hw::PcConfig FolderConfig() {
  hw::PcConfig config;
  config.folder = PrivateFolder();
  return config;
}

// The display code the machine runs with, so that every decoder of the family is reached.
int16_t RunningCode(std::span<const uint8_t> file) {
  constexpr std::array<int16_t, 4> kCodes = {8, 5, 4, 2};
  return file.empty() ? int16_t{8} : kCodes[file.back() % kCodes.size()];
}

}  // namespace

void RunPcxReaders(std::span<const uint8_t> file) {
  {
    std::ofstream out(PrivateFolder() / kName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
  }
  // One machine serves every input: each run starts it over with a mode set, an empty
  // keyboard and the modules' state as a fresh run has it, so a finding replays alone.
  static ScriptedHost host;
  static hw::Pc pc(FolderConfig(), &host);
  host.Restart();
  pc.keyboard().Clear();
  pc.SetEndingStatus(0);
  hw::MachineScope scope(pc);
  gfx::ResetModuleState();
  ui::ResetModuleState();
  picture::ResetModuleState();
  gfx::UiConfig(gfx::kCellHeight) = 16;
  gfx::UiConfig(gfx::kDisplayCode) = 8;
  gfx::SetVideoMode(0x12);

  int16_t valid = 0, width = 0, height = 0;
  int32_t colours = 0;
  using namespace picture;
  CheckPcxHeader(kName, valid, width, height, colours);
  (void)AcceptPicture(kName, valid, width, height, colours);

  ShowPcxBuffered(kName);

  gfx::UiConfig(gfx::kDisplayCode) = RunningCode(file);
  try {
    ShowPcxWithPalette(kName);
  } catch (const hw::ProgramExit&) {
    ClosePcx();
  }

  // The window decoder only writes the planes: the mode and its registers are set afresh, the
  // memory kept (bit 7), which spares clearing it once more for every input.
  gfx::SetVideoMode(0x12 | 0x80);
  std::string header(836, ' ');
  if (OpenPcx(kName, header) != 0) DecodePcxWindow(0, 3, 2, 82, 481);
}

}  // namespace fuzzing
