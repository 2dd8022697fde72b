#include "digitise/table_copy.h"

#include "gfx/dos_file.h"
#include "hw/pc.h"

namespace digitise {
namespace {

// The program's own scratch name beside TABELLE.TMP.
constexpr const char* kScratchFile = "TABELLE.$$$";
constexpr std::string_view kLineEnd = "\r\n";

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
  if (!scratch.Create(kScratchFile)) return false;
  bool ok = scratch.Write(bytes);
  ok = scratch.Close() && ok;
  if (ok) ok = pc.DosRename(kScratchFile, name) == hw::DosError::kNone;
  if (!ok) pc.DosDelete(kScratchFile);
  return ok;
}

}  // namespace digitise
