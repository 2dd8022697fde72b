// make_samples OUT_FOLDER: draws the start picture "grafmess.pic" and the sample charts with
// the program's own drawing layer on a fresh machine and writes them, with the true data of
// each chart (NAME.txt), into OUT_FOLDER; two of them also as test photos (NAME-photo.jpg).
#include <cstdio>
#include <filesystem>
#include <string>

#include "gfx/screen.h"
#include "hw/pc.h"
#include "hw/quiet_host.h"
#include "pcx_output.h"
#include "samples.h"
#include "test_photo.h"

namespace {

constexpr int kMode640x480x16 = 0x12;

struct ChartSample {
  const char* name;
  int planes;
  samples::TrueData (*draw)();
  bool photo = false;  // also photographed at a slant: NAME-photo.jpg, NAME-photo.txt
};

constexpr ChartSample kCharts[] = {
    {"LINEAR", 4, samples::DrawLinearChart, true}, {"LOGX", 4, samples::DrawLogXChart, true},
    {"SLANTED", 4, samples::DrawSlantedChart},     {"LINE2", 1, samples::DrawLine2Chart},
    {"INDIKAT", 4, samples::DrawIndicatorChart},
};

bool Report(bool ok, const std::filesystem::path& path) {
  if (!ok) std::fprintf(stderr, "make_samples: cannot write %s\n", path.string().c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_samples OUT_FOLDER\n");
    return 64;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);

  hw::QuietHost host;
  hw::PcConfig config;
  config.folder = folder;
  hw::Pc pc(config, &host);
  hw::MachineScope scope(pc);

  bool ok = true;
  gfx::SetVideoMode(kMode640x480x16);
  samples::DrawTitlePicture();
  ok &= Report(samples::WriteScreenPcx(folder / "grafmess.pic", 4), folder / "grafmess.pic");

  for (const ChartSample& chart : kCharts) {
    gfx::SetVideoMode(kMode640x480x16);
    const samples::TrueData truth = chart.draw();
    const std::string name = chart.name;
    ok &= Report(samples::WriteScreenPcx(folder / (name + ".PCX"), chart.planes),
                 folder / (name + ".PCX"));
    ok &= Report(samples::WriteFile(folder / (name + ".txt"), truth.text()),
                 folder / (name + ".txt"));
    if (chart.photo) {
      ok &= Report(samples::WriteTestPhoto(truth, folder / (name + "-photo.jpg"),
                                           folder / (name + "-photo.txt")),
                   folder / (name + "-photo.jpg"));
    }
  }
  return ok ? 0 : 1;
}
