#include "hw/dos_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>

#include "hw/dos_names.h"
#include "hw/host_file_write.h"

namespace hw::dos {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

constexpr uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF |
                                    IN_ONLYDIR;
// A folder time this close to the moment of a scan may still change within the same tick of
// the file system's clock, so it proves nothing until it is older.
constexpr time_t kRacySeconds = 2;
constexpr uint64_t kEntriesBeforeWatch = 4096;

// Inotify reports only what passes through this machine's kernel: in a folder on a network or
// user-space file system, files that another machine adds (a scanner writing to a share) would
// never show. There the folder's time tells, as the server keeps it.
bool WatchSeesEveryChange(int fd) {
#ifdef __linux__
  constexpr uint32_t kRemote[] = {
      0x6969,      // NFS
      0x517B,      // SMB
      0xFF534D42,  // CIFS
      0xFE534D42,  // SMB2
      0x65735546,  // FUSE (sshfs, ...)
      0x01021997,  // 9P (shares of virtual machines)
      0x00C36400,  // Ceph
      0x5346414F,  // AFS
      0x01161970,  // GFS2
      0x7461636F,  // OCFS2
  };
  struct statfs info {};
  if (fstatfs(fd, &info) != 0) return false;
  for (const uint32_t type : kRemote) {
    if (static_cast<uint32_t>(info.f_type) == type) return false;
  }
#else
  (void)fd;
#endif
  return true;
}

}  // namespace

bool StatAt(int dir_fd, const std::string& name, HostFile& file) {
  struct stat info {};
  if (fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISREG(info.st_mode)) return false;
  file.host_name = name;
  file.size = static_cast<uint64_t>(info.st_size);
  file.modified = info.st_mtime;
  file.read_only = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  file.permissions = info.st_mode & 07777;
  file.owner = info.st_uid;
  file.group = info.st_gid;
  file.device = info.st_dev;
  file.inode = info.st_ino;
  file.links = info.st_nlink;
  return true;
}

namespace {

// A folder that may be written and entered but not read is still held: its files are reached by
// name, and its listing stays empty.
int OpenFolder(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 || errno != EACCES) return fd;
  return open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

Folder::Folder(const std::filesystem::path& path, bool watch)
    : fd_(OpenFolder(path)), watch_wanted_(watch) {}

void Folder::Watch() {
  watch_wanted_ = false;
  if (!fd_ || !WatchSeesEveryChange(fd_.get())) return;
  inotify_.Reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!inotify_) return;
  // Through the descriptor, so that the watch is on the folder that was opened.
  const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
  if (inotify_add_watch(inotify_.get(), self.c_str(), kWatchedEvents) < 0) inotify_.Reset();
}

const std::vector<HostFile>& Folder::Files() {
  Refresh();
  if (!sorted_valid_) {
    sorted_.clear();
    sorted_.reserve(by_host_.size());
    for (const auto& [host, file] : by_host_) sorted_.push_back(file);
    std::sort(sorted_.begin(), sorted_.end(),
              [](const HostFile& a, const HostFile& b) { return a.dos_name < b.dos_name; });
    sorted_valid_ = true;
  }
  return sorted_;
}

std::optional<HostFile> Folder::Listed(std::string_view dos_name) const {
  const auto host = host_of_dos_.find(Upper(dos_name));
  if (host == host_of_dos_.end()) return std::nullopt;
  return by_host_.at(host->second);
}

void Folder::Touched(const std::string& host_name) {
  if (scanned_) Restat({host_name});
}

void Folder::Refresh() {
  if (!scanned_) {
    Rescan();
    return;
  }
  // Until the folder is watched, every read scans it anew. Ending a watch makes the kernel pause
  // 10-25 ms, closed or not, about what scanning some thousands of entries costs; so the watch
  // is set up only once the scans have come to that, and a short run never pays for it. Set up
  // now, it has seen nothing of the time before: this read scans anew.
  if (watch_wanted_) {
    if (scanned_entries_ < kEntriesBeforeWatch) {
      Rescan();
      return;
    }
    Watch();
    if (inotify_) {
      Rescan();
      return;
    }
  }
  if (!inotify_) {
    if (FolderTimeMoved()) Rescan();
    return;
  }
  std::unordered_set<std::string> names;
  if (DrainEvents(names)) {
    Rescan();
    return;
  }
  Restat(names);
}

// Collects the names the queued events are about; true when they call for a whole new scan
// (events were lost, the folder went, or the watch ended).
bool Folder::DrainEvents(std::unordered_set<std::string>& names) {
  alignas(inotify_event) char buffer[16384];
  bool rescan = false;
  for (;;) {
    const ssize_t got = read(inotify_.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_IGNORED)) rescan = true;
      if (event->mask & IN_IGNORED) {
        inotify_.Reset();
        return true;
      }
      if (event->len > 0) names.insert(event->name);
    }
  }
  return rescan;
}

bool Folder::FolderTimeMoved() {
  struct stat info {};
  if (fstat(fd_.get(), &info) != 0) return true;
  return folder_time_racy_ || info.st_mtim.tv_sec != folder_time_.tv_sec ||
         info.st_mtim.tv_nsec != folder_time_.tv_nsec;
}

void Folder::Rescan() {
  scanned_ = true;
  if (!fd_) return;
  // Whatever happened before this scan, the scan sees.
  if (inotify_) {
    std::unordered_set<std::string> ignored;
    DrainEvents(ignored);
  }
  struct stat info {};
  if (fstat(fd_.get(), &info) == 0) {
    folder_time_ = info.st_mtim;
    folder_time_racy_ = std::time(nullptr) - info.st_mtim.tv_sec < kRacySeconds;
  }
  std::unordered_map<std::string, HostFile> present;
  const int list_fd = openat(fd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::unique_ptr<DIR, DirCloser> dir(list_fd < 0 ? nullptr : fdopendir(list_fd));
  if (!dir && list_fd >= 0) close(list_fd);
  while (dir) {
    const dirent* entry = readdir(dir.get());
    if (entry == nullptr) break;
    ++scanned_entries_;
    HostFile file;
    if (!host::IsScratchName(entry->d_name) && StatAt(fd_.get(), entry->d_name, file)) {
      present.emplace(file.host_name, std::move(file));
    }
  }
  std::vector<std::string> gone;
  for (const auto& [host, file] : by_host_) {
    if (!present.contains(host)) gone.push_back(host);
  }
  for (const std::string& host : gone) Remove(host);
  std::vector<HostFile> added;
  for (auto& [host, file] : present) Update(std::move(file), added);
  Add(std::move(added));
}

// Files that went are removed first, so that newcomers, in the byte order of their names, get
// the numbers they free.
void Folder::Restat(const std::unordered_set<std::string>& host_names) {
  std::vector<HostFile> added;
  for (const std::string& host_name : host_names) {
    HostFile file;
    if (!host::IsScratchName(host_name) && StatAt(fd_.get(), host_name, file)) {
      Update(std::move(file), added);
    } else {
      Remove(host_name);
    }
  }
  Add(std::move(added));
}

// A known file keeps its DOS name with what was found anew; an unknown one waits in `added`.
void Folder::Update(HostFile file, std::vector<HostFile>& added) {
  const auto known = by_host_.find(file.host_name);
  if (known == by_host_.end()) {
    added.push_back(std::move(file));
    return;
  }
  file.dos_name = known->second.dos_name;
  known->second = std::move(file);
  sorted_valid_ = false;
}

void Folder::Remove(const std::string& host_name) {
  const auto it = by_host_.find(host_name);
  if (it == by_host_.end()) return;
  taken_.erase(it->second.dos_name);
  host_of_dos_.erase(it->second.dos_name);
  by_host_.erase(it);
  sorted_valid_ = false;
}

void Folder::Add(std::vector<HostFile> files) {
  if (files.empty()) return;
  // Aliases are numbered in the byte order of the host names, whatever order readdir gives.
  std::sort(files.begin(), files.end(),
            [](const HostFile& a, const HostFile& b) { return a.host_name < b.host_name; });
  std::vector<std::string> host_names;
  host_names.reserve(files.size());
  for (const HostFile& file : files) host_names.push_back(file.host_name);
  const std::vector<std::string> dos_names = AssignNames(host_names, taken_);
  for (size_t i = 0; i < files.size(); ++i) {
    files[i].dos_name = dos_names[i];
    host_of_dos_[dos_names[i]] = files[i].host_name;
    by_host_[files[i].host_name] = std::move(files[i]);
  }
  sorted_valid_ = false;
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
