// The host folder behind drive C:\ as DOS sees it, and the parts of DosDrive that its files share.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "hw/dos_drive.h"
#include "hw/unique_fd.h"

namespace hw {

namespace dos {

// One regular file of the folder.
struct HostFile {
  std::string dos_name;
  std::string host_name;
  uint64_t size = 0;
  std::time_t modified = 0;
  bool read_only = false;
  mode_t permissions = 0;
  uid_t owner = 0;
  gid_t group = 0;
  uint64_t device = 0, inode = 0;
  uint64_t links = 1;
};

// The folder, held open from the start, so that a folder put in its place later (a link to
// somewhere else) never receives a file. Its listing is read once and then kept: the drive's
// own changes update it, and changes from outside are seen through inotify (or, where that is
// not to be had, the folder's modification time) before the listing is next read. Until its
// scans have seen some thousands of entries, each read scans anew instead of setting up a watch.
// A file keeps its DOS name while it stays; a new one gets a name around those that stay.
class Folder {
 public:
  // Without `watch` (or where inotify is not to be had, or cannot see every change, as on a
  // network file system) only the folder's time tells changes.
  explicit Folder(const std::filesystem::path& path, bool watch = true);
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // The folder's descriptor for the *at calls; -1 when it could not be opened.
  int fd() const { return fd_.get(); }
  // The regular files (no links, folders, devices or pipes), sorted by DOS name.
  const std::vector<HostFile>& Files();
  // The file a valid DOS name stands for, looked up without regard to case.
  std::optional<HostFile> Find(std::string_view dos_name) {
    Refresh();
    return Listed(dos_name);
  }
  // Look-ups in the listing as last read, for those that follow a Find within one drive call:
  // the folder is read once per call, not once per look-up.
  std::optional<HostFile> Listed(std::string_view dos_name) const;
  bool Holds(const std::string& host_name) const { return by_host_.contains(host_name); }
  // The drive changed what stands at this host name (made, replaced, removed or wrote it).
  void Touched(const std::string& host_name);

 private:
  void Refresh();
  void Watch();
  bool DrainEvents(std::unordered_set<std::string>& names);
  bool FolderTimeMoved();
  void Rescan();
  void Restat(const std::unordered_set<std::string>& host_names);
  void Update(HostFile file, std::vector<HostFile>& added);
  void Remove(const std::string& host_name);
  void Add(std::vector<HostFile> files);

  UniqueFd fd_;
  UniqueFd inotify_;
  bool watch_wanted_ = true;
  uint64_t scanned_entries_ = 0;
  bool scanned_ = false;
  timespec folder_time_{};
  bool folder_time_racy_ = true;
  std::unordered_map<std::string, HostFile> by_host_;
  std::unordered_map<std::string, std::string> host_of_dos_;
  std::unordered_set<std::string> taken_;
  std::vector<HostFile> sorted_;
  bool sorted_valid_ = false;
};

// Whether a regular file stands at `name` in the folder `dir_fd`, and what it is; a link is seen
// as a link and never followed. `file.dos_name` is left as it is.
bool StatAt(int dir_fd, const std::string& name, HostFile& file);

DosDirEntry EntryOf(const HostFile& file);

// The DOS error for an errno of a failed host call.
DosError ErrorOf(int error_number, DosError fallback);

}  // namespace dos

struct DosDrive::OpenFile {
  UniqueFd fd;
  std::string host_name;
};

struct DosDrive::Search {
  std::vector<DosDirEntry> entries;
  size_t next = 0;
};

}  // namespace hw
