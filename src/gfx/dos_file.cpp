/*
 * Reads and writes files through the machine's DOS calls. DosOutputFile holds at most one handle,
 * with -1 for none, and both ways of creating a file close the previous one first, so a refused
 * creation leaves the object closed. ReadDosFile opens, reads in chunks and closes within one
 * call.
 */
#include "gfx/dos_file.h"

#include <array>
#include <cstdint>
#include <span>

#include "hw/pc.h"

namespace gfx {
namespace {

constexpr size_t kReadChunk = 4096;

}  // namespace

bool DosOutputFile::Create(std::string_view name) {
  Close();
  int handle = -1;
  if (hw::Machine().DosCreate(name, handle) != hw::DosError::kNone) return false;
  handle_ = handle;
  return true;
}

hw::DosError DosOutputFile::CreateNew(std::string_view name) {
  Close();
  int handle = -1;
  const hw::DosError error = hw::Machine().DosCreateNew(name, handle);
  if (error == hw::DosError::kNone) handle_ = handle;
  return error;
}

bool DosOutputFile::Write(std::string_view bytes) {
  if (handle_ < 0) return false;
  size_t count = 0;
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // DOS reports a full disk as a short count, not as an error, so both are checked.
  return hw::Machine().DosWrite(handle_, data, count) == hw::DosError::kNone &&
         count == bytes.size();
}

bool DosOutputFile::Close() {
  if (handle_ < 0) return false;
  const int handle = handle_;
  // Cleared before the call, so a failed close is not tried again by the destructor.
  handle_ = -1;
  return hw::Machine().DosClose(handle) == hw::DosError::kNone;
}

std::optional<std::string> ReadDosFile(std::string_view name) {
  hw::Pc& pc = hw::Machine();
  int handle = -1;
  if (pc.DosOpen(name, hw::DosAccess::kRead, handle) != hw::DosError::kNone) return std::nullopt;
  std::string content;
  std::array<uint8_t, kReadChunk> buffer{};
  bool ok = true;
  for (;;) {
    size_t count = 0;
    if (pc.DosRead(handle, buffer, count) != hw::DosError::kNone) {
      ok = false;
      break;
    }
    // Only a count of 0 ends the file; a short chunk is kept and reading goes on.
    if (count == 0) break;
    content.append(reinterpret_cast<const char*>(buffer.data()), count);
  }
  pc.DosClose(handle);
  if (!ok) return std::nullopt;
  return content;
}

bool DosFileExists(std::string_view name) {
  hw::DosDirEntry entry;
  // A DOS search takes wildcards: *.TXT may find A.TXT, which the comparison then turns down.
  return hw::Machine().DosFindFirst(name, hw::kAttrAllFiles, entry) == hw::DosError::kNone &&
         entry.name == name;
}

}  // namespace gfx
