// The PCX write-back: the screen is encoded straight from video memory into a new file, which
// replaces the picture's file only once it is complete, so a failed write never costs the
// picture that was there.
#include "picture/pcx_writer.h"

#include <cstdio>

#include "gfx/dos_file.h"
#include "gfx/screen.h"
#include "hw/pc.h"
#include "picture/pcx_encoding.h"

namespace picture {
namespace {

constexpr size_t kBlockBytes = 512;
constexpr size_t kNameChars = 65;
constexpr int kWrittenPlanes = 4;

// A new file in the picture's folder under the first scratch name nothing holds yet (a file, a
// folder or a link of that name is passed over); false when all are taken or DOS refuses.
bool CreateScratchFile(hw::Pc& pc, std::string& name, int& handle) {
  name = gfx::CreateUnderFreeName(
      1000,
      [](int n) {
        char candidate[16];
        std::snprintf(candidate, sizeof candidate, "GMTMP%03d.$$$", n);
        return std::string(candidate);
      },
      [&](const std::string& candidate) { return pc.DosCreateNew(candidate, handle); });
  return !name.empty();
}

// Collects the code and writes it in blocks of 512 bytes.
class BlockWriter {
 public:
  BlockWriter(hw::Pc& pc, int handle) : pc_(pc), handle_(handle) { pending_.reserve(1024); }
  std::vector<uint8_t>& pending() { return pending_; }
  bool WriteAll(std::span<const uint8_t> bytes) {
    size_t count = 0;
    return pc_.DosWrite(handle_, bytes, count) == hw::DosError::kNone && count == bytes.size();
  }
  bool WriteFullBlocks() {
    size_t done = 0;
    while (pending_.size() - done >= kBlockBytes) {
      if (!WriteAll(std::span(pending_).subspan(done, kBlockBytes))) return false;
      done += kBlockBytes;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
    return true;
  }
  bool WriteRest() { return WriteAll(pending_); }

 private:
  hw::Pc& pc_;
  int handle_;
  std::vector<uint8_t> pending_;
};

bool WriteScreen(hw::Pc& pc, int handle) {
  const int ymax = ScreenYmax();
  BlockWriter writer(pc, handle);
  if (!writer.WriteAll(BuildPcxHeader(kWrittenPlanes, ymax))) return false;
  for (int y = 0; y <= ymax; ++y) {
    for (int plane = 0; plane < kWrittenPlanes; ++plane) {
      EncodePlaneLine(ReadPlaneLine(plane, y), writer.pending());
      if (!writer.WriteFullBlocks()) return false;
    }
  }
  return writer.WriteRest();
}

}  // namespace

int WritePcxFromScreen(const std::string& name, const hw::DosFileId* target) {
  // Only the 640x480 screen is written back: a shorter one would make a file the header check
  // refuses.
  if (gfx::ScreenLines(gfx::VideoMode()) != 480 || name.empty() || name.size() > kNameChars) {
    return -1;
  }
  hw::Pc& pc = hw::Machine();
  std::string temporary;
  int handle = -1;
  if (!CreateScratchFile(pc, temporary, handle)) return -1;
  const bool written = WriteScreen(pc, handle);
  const bool closed = pc.DosClose(handle) == hw::DosError::kNone;
  const auto put_in_place = [&] {
    return (target ? pc.DosReplace(temporary, *target) : pc.DosRename(temporary, name)) ==
           hw::DosError::kNone;
  };
  if (!written || !closed || !put_in_place()) {
    pc.DosDelete(temporary);
    return -1;
  }
  return 0;
}

std::vector<uint8_t> EncodePcxFromScreen(int planes) {
  const int ymax = ScreenYmax();
  return EncodePcx(planes, ymax, ScreenPalette(ymax), ReadPlaneLine);
}

}  // namespace picture
