#include "hw/dos_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "hw/dos_names.h"

namespace hw::dos {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

std::vector<HostFile> ScanFolder(const std::filesystem::path& folder) {
  std::vector<HostFile> files;
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return files;
  const int dir_fd = dirfd(dir.get());
  while (const dirent* entry = readdir(dir.get())) {
    struct stat info {};
    // lstat, so that a link is seen as a link and never followed out of the folder.
    if (fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode)) continue;
    HostFile file;
    file.host_name = entry->d_name;
    file.size = static_cast<uint64_t>(info.st_size);
    file.modified = info.st_mtime;
    file.read_only = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    files.push_back(std::move(file));
  }
  // Aliases are numbered in the byte order of the host names, whatever order readdir gives.
  std::sort(files.begin(), files.end(),
            [](const HostFile& a, const HostFile& b) { return a.host_name < b.host_name; });
  std::vector<std::string> host_names;
  host_names.reserve(files.size());
  for (const HostFile& file : files) host_names.push_back(file.host_name);
  const std::vector<std::string> dos_names = AssignNames(host_names);
  for (size_t i = 0; i < files.size(); ++i) files[i].dos_name = dos_names[i];
  std::sort(files.begin(), files.end(),
            [](const HostFile& a, const HostFile& b) { return a.dos_name < b.dos_name; });
  return files;
}

std::optional<HostFile> FindFile(const std::vector<HostFile>& files, std::string_view dos_name) {
  const std::string wanted = Upper(dos_name);
  const auto it = std::find_if(files.begin(), files.end(),
                               [&](const HostFile& file) { return file.dos_name == wanted; });
  if (it == files.end()) return std::nullopt;
  return *it;
}

DosDirEntry EntryOf(const HostFile& file) {
  DosDirEntry entry;
  entry.name = file.dos_name;
  entry.size =
      static_cast<uint32_t>(std::min<uint64_t>(file.size, std::numeric_limits<uint32_t>::max()));
  entry.attributes = static_cast<uint8_t>(kAttrArchive | (file.read_only ? kAttrReadOnly : 0));
  const PackedTime packed = PackTime(file.modified);
  entry.date = packed.date;
  entry.time = packed.time;
  return entry;
}

DosError ErrorOf(int error_number, DosError fallback) {
  switch (error_number) {
    case ENOENT:
      return DosError::kFileNotFound;
    case ENOTDIR:
      return DosError::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ELOOP:
    case ETXTBSY:
    case EEXIST:
      return DosError::kAccessDenied;
    case EMFILE:
    case ENFILE:
      return DosError::kTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DosError::kDiskFull;
    default:
      return fallback;
  }
}

}  // namespace hw::dos
