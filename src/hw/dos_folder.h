// The host folder behind drive C:\ as DOS sees it, and the parts of DosDrive that its files share.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hw/dos_drive.h"

namespace hw {

namespace dos {

// One regular file of the folder.
struct HostFile {
  std::string dos_name;
  std::string host_name;
  uint64_t size = 0;
  std::time_t modified = 0;
  bool read_only = false;
};

// The folder's regular files (no links, folders, devices or pipes), sorted by DOS name.
std::vector<HostFile> ScanFolder(const std::filesystem::path& folder);

// The file a valid DOS name stands for, looked up without regard to case.
std::optional<HostFile> FindFile(const std::vector<HostFile>& files, std::string_view dos_name);

DosDirEntry EntryOf(const HostFile& file);

// The DOS error for an errno of a failed host call.
DosError ErrorOf(int error_number, DosError fallback);

}  // namespace dos

struct DosDrive::OpenFile {
  int fd = -1;
};

struct DosDrive::Search {
  std::vector<DosDirEntry> entries;
  size_t next = 0;
};

}  // namespace hw
