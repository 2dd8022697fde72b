// The DOS drive over a folder of 10,000 pictures with long host names: the first scan with its
// aliases, the alias assignment alone, and the file chooser opened on a drive that has the
// folder already and on a fresh one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/dos_drive.h"
#include "hw/dos_names.h"
#include "hw/keyboard.h"
#include "hw/pc.h"
#include "picture/chooser.h"

namespace {

constexpr int kPictures = 10000;

std::string LongName(int n) {
  char name[40];
  std::snprintf(name, sizeof name, "Messung vom Mai %05d.pcx", n);
  return name;
}

// The folder of pictures, made once per run and removed at exit.
struct PictureFolder {
  PictureFolder() {
    path = std::filesystem::temp_directory_path() /
           ("grafmess-bench-drive-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(path);
    std::string header(128, '\0');
    header[0] = 10;
    for (int n = 1; n <= kPictures; ++n) std::ofstream(path / LongName(n)) << header;
  }
  ~PictureFolder() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  std::filesystem::path path;
};

const std::filesystem::path& Pictures() {
  static const PictureFolder folder;
  return folder.path;
}

// A user who leaves the list with Escape as soon as it is shown; program time moves 1 ms per
// poll, so the chooser's pause ends.
class EscapeHost : public hw::Host {
 public:
  void Poll(hw::Pc& pc) override {
    elapsed_s_ += 0.001;
    if (pc.keyboard().empty()) pc.keyboard().Push(0x1B, hw::scan::kEscape);
  }
  double ElapsedSeconds() override { return elapsed_s_; }

 private:
  double elapsed_s_ = 0;
};

void BM_FolderScanOf10000Names(benchmark::State& state) {
  for (auto _ : state) {
    hw::DosDrive drive(Pictures());
    benchmark::DoNotOptimize(drive.Listing());
  }
  state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_FolderScanOf10000Names)->Unit(benchmark::kMillisecond);

void BM_AliasAssignmentOf10000Names(benchmark::State& state) {
  std::vector<std::string> names;
  for (int n = 1; n <= kPictures; ++n) names.push_back(LongName(n));
  for (auto _ : state) benchmark::DoNotOptimize(hw::dos::AssignNames(names));
  state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_AliasAssignmentOf10000Names)->Unit(benchmark::kMillisecond);

// The whole command up to the shown list: DIR into FILELIST.TMP, the listing read and parsed,
// the list drawn, Escape.
void ChooseOnce(hw::Pc& pc) {
  hw::MachineScope scope(pc);
  gfx::UiConfig().fill(0);
  gfx::UiConfig(gfx::kCellHeight) = 16;
  gfx::SetVideoMode(0x12);
  benchmark::DoNotOptimize(picture::ChoosePicture());
}

hw::PcConfig PicturesConfig() {
  hw::PcConfig config;
  config.folder = Pictures();
  return config;
}

void BM_ChooserOpensOn10000Pictures(benchmark::State& state) {
  EscapeHost host;
  hw::Pc pc(PicturesConfig(), &host);
  ChooseOnce(pc);  // the drive has read the folder
  for (auto _ : state) ChooseOnce(pc);
}
BENCHMARK(BM_ChooserOpensOn10000Pictures)->Unit(benchmark::kMillisecond);

void BM_ChooserOpensOn10000PicturesFirstTime(benchmark::State& state) {
  EscapeHost host;
  for (auto _ : state) {
    hw::Pc pc(PicturesConfig(), &host);
    ChooseOnce(pc);
  }
}
BENCHMARK(BM_ChooserOpensOn10000PicturesFirstTime)->Unit(benchmark::kMillisecond);

}  // namespace
