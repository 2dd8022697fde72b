#include "hw/dos_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "hw/dos_folder.h"
#include "hw/dos_names.h"

namespace hw {
namespace {

// DOS's default FILES=20, of which handles 0..4 are the standard devices.
constexpr int kFirstHandle = 5;
constexpr int kHandleLimit = 20;

// Whether something other than a regular file sits at `path` (a link, folder, device, pipe).
bool OccupiedByNonRegular(const std::filesystem::path& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// Opens a regular file and nothing else: links are not followed, and a pipe or device that
// appears in its place is opened without blocking and then refused.
DosError OpenRegular(const std::filesystem::path& path, int flags, int& fd) {
  fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return dos::ErrorOf(errno, DosError::kAccessDenied);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    fd = -1;
    return DosError::kAccessDenied;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return DosError::kNone;
}

int AccessFlags(DosAccess access) {
  switch (access) {
    case DosAccess::kRead:
      return O_RDONLY;
    case DosAccess::kWrite:
      return O_WRONLY;
    case DosAccess::kReadWrite:
      return O_RDWR;
  }
  return O_RDONLY;
}

}  // namespace

bool IsValidDosName(std::string_view name) {
  return dos::IsValidName(name, false);
}

DosDrive::DosDrive(std::filesystem::path folder) : folder_(std::move(folder)) {}

DosDrive::~DosDrive() {
  for (auto& [handle, file] : files_) close(file->fd);
}

DosError DosDrive::Open(std::string_view name, DosAccess access, int& handle) {
  if (!IsValidDosName(name)) return DosError::kInvalidName;
  const auto file = dos::FindFile(dos::ScanFolder(folder_), name);
  if (!file) return DosError::kFileNotFound;
  if (file->read_only && access != DosAccess::kRead) return DosError::kAccessDenied;
  return Adopt(folder_ / file->host_name, AccessFlags(access), handle);
}

DosError DosDrive::Create(std::string_view name, int& handle) {
  if (!IsValidDosName(name)) return DosError::kInvalidName;
  if (fail_creates_) {
    fail_creates_ = false;
    return DosError::kAccessDenied;
  }
  // A file that already holds the name is written, so no second file of that name appears.
  const auto existing = dos::FindFile(dos::ScanFolder(folder_), name);
  if (existing && existing->read_only) return DosError::kAccessDenied;
  const std::filesystem::path path = folder_ / (existing ? existing->host_name : dos::Upper(name));
  if (OccupiedByNonRegular(path)) return DosError::kAccessDenied;
  return Adopt(path, O_RDWR | O_CREAT | O_TRUNC, handle);
}

DosError DosDrive::Adopt(const std::filesystem::path& path, int flags, int& handle) {
  int free_handle = kFirstHandle;
  while (files_.contains(free_handle)) ++free_handle;
  if (free_handle >= kHandleLimit) return DosError::kTooManyOpenFiles;
  int fd = -1;
  const DosError error = OpenRegular(path, flags, fd);
  if (error != DosError::kNone) return error;
  auto file = std::make_unique<OpenFile>();
  file->fd = fd;
  files_[free_handle] = std::move(file);
  handle = free_handle;
  return DosError::kNone;
}

DosError DosDrive::Read(int handle, std::span<uint8_t> buffer, size_t& count) {
  count = 0;
  const auto it = files_.find(handle);
  if (it == files_.end()) return DosError::kInvalidHandle;
  while (count < buffer.size()) {
    const ssize_t got = read(it->second->fd, buffer.data() + count, buffer.size() - count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno == EBADF ? DosError::kAccessDenied : DosError::kReadFault;
    if (got == 0) break;
    count += static_cast<size_t>(got);
  }
  return DosError::kNone;
}

DosError DosDrive::Write(int handle, std::span<const uint8_t> bytes, size_t& count) {
  count = 0;
  const auto it = files_.find(handle);
  if (it == files_.end()) return DosError::kInvalidHandle;
  size_t allowed = bytes.size();
  if (write_budget_) allowed = static_cast<size_t>(std::min<uint64_t>(allowed, *write_budget_));
  DosError error = DosError::kNone;
  while (count < allowed) {
    const ssize_t put = write(it->second->fd, bytes.data() + count, allowed - count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error = put < 0 && errno == EBADF
                  ? DosError::kAccessDenied
                  : dos::ErrorOf(put < 0 ? errno : ENOSPC, DosError::kWriteFault);
      break;
    }
    count += static_cast<size_t>(put);
  }
  if (write_budget_) *write_budget_ -= count;
  if (error == DosError::kNone && count < bytes.size()) error = DosError::kDiskFull;
  return error;
}

DosError DosDrive::Seek(int handle, int64_t offset, int origin, uint32_t& position) {
  const auto it = files_.find(handle);
  if (it == files_.end()) return DosError::kInvalidHandle;
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) return DosError::kAccessDenied;
  const off_t at = lseek(it->second->fd, static_cast<off_t>(offset), kWhence[origin]);
  if (at < 0) return DosError::kAccessDenied;
  position = static_cast<uint32_t>(at);
  return DosError::kNone;
}

DosError DosDrive::Close(int handle) {
  const auto it = files_.find(handle);
  if (it == files_.end()) return DosError::kInvalidHandle;
  const int result = close(it->second->fd);
  files_.erase(it);
  // Data that could not be written out on close is lost, which DOS reports as a full disk.
  return result == 0 || errno == EINTR ? DosError::kNone
                                       : dos::ErrorOf(errno, DosError::kWriteFault);
}

DosError DosDrive::Delete(std::string_view name) {
  if (!IsValidDosName(name)) return DosError::kInvalidName;
  const auto file = dos::FindFile(dos::ScanFolder(folder_), name);
  if (!file) return DosError::kFileNotFound;
  if (file->read_only) return DosError::kAccessDenied;  // DOS keeps read-only files
  if (unlink((folder_ / file->host_name).c_str()) != 0) {
    return dos::ErrorOf(errno, DosError::kAccessDenied);
  }
  return DosError::kNone;
}

DosError DosDrive::Rename(std::string_view from, std::string_view to) {
  if (!IsValidDosName(from) || !IsValidDosName(to)) return DosError::kInvalidName;
  const std::vector<dos::HostFile> files = dos::ScanFolder(folder_);
  const auto source = dos::FindFile(files, from);
  if (!source) return DosError::kFileNotFound;
  const auto target = dos::FindFile(files, to);
  const std::string target_name = target ? target->host_name : dos::Upper(to);
  if (target_name == source->host_name) return DosError::kNone;
  if (target && target->read_only) return DosError::kAccessDenied;
  const std::filesystem::path target_path = folder_ / target_name;
  if (OccupiedByNonRegular(target_path)) return DosError::kAccessDenied;
  // rename(2) puts the new file in place of the old one in one step.
  if (std::rename((folder_ / source->host_name).c_str(), target_path.c_str()) != 0) {
    return dos::ErrorOf(errno, DosError::kAccessDenied);
  }
  return DosError::kNone;
}

std::vector<std::pair<std::string, std::string>> DosDrive::Listing() {
  std::vector<std::pair<std::string, std::string>> listing;
  for (dos::HostFile& file : dos::ScanFolder(folder_)) {
    listing.emplace_back(std::move(file.dos_name), std::move(file.host_name));
  }
  return listing;
}

std::optional<std::filesystem::path> DosDrive::HostPath(std::string_view dos_name) {
  if (!IsValidDosName(dos_name)) return std::nullopt;
  const auto file = dos::FindFile(dos::ScanFolder(folder_), dos_name);
  if (!file) return std::nullopt;
  return folder_ / file->host_name;
}

}  // namespace hw
