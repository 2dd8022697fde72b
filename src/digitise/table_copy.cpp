#include "digitise/table_copy.h"

#include "gfx/dos_file.h"
#include "hw/pc.h"

namespace digitise {
namespace {

// The program's own scratch names beside TABELLE.TMP.
constexpr const char* kScratchFile = "TABELLE.$$$";
constexpr int kNumberedScratchFiles = 100;
constexpr std::string_view kLineEnd = "\r\n";

// Creates the first scratch file whose name nothing holds; its name, or "" when DOS refuses or
// all are taken.
std::string CreateScratchFile(gfx::DosOutputFile& file) {
  return gfx::CreateUnderFreeName(
      kNumberedScratchFiles + 1,
      [](int n) {
        return n == 0 ? std::string(kScratchFile)
                      : "TABELL" + std::to_string(100 + n - 1).substr(1) + ".$$$";
      },
      [&](const std::string& name) { return file.CreateNew(name); });
}

}  // namespace

std::string TableLines(std::string_view table) {
  std::string lines;
  while (!table.empty()) {
    const size_t end = table.find(kLineEnd);
    lines.append(table.substr(0, end));
    lines.append(kLineEnd);
    if (end == std::string_view::npos) break;
    table.remove_prefix(end + kLineEnd.size());
  }
  return lines;
}

bool WriteFileSafely(std::string_view name, std::string_view bytes) {
  hw::Pc& pc = hw::Machine();
  gfx::DosOutputFile scratch;
  const std::string scratch_name = CreateScratchFile(scratch);
  if (scratch_name.empty()) return false;
  bool ok = scratch.Write(bytes);
  ok = scratch.Close() && ok;
  if (ok) ok = pc.DosRename(scratch_name, name) == hw::DosError::kNone;
  if (!ok) pc.DosDelete(scratch_name);
  return ok;
}

}  // namespace digitise
