/*
 * Creates scratch files under names that carry the creating process's number, reads that number
 * back from a name, gives an open file a set owner and mode, and writes a byte range out in full.
 * The functions that touch the disk return 0 or an errno value. They work on descriptors and leave
 * renaming, removing and syncing to the caller.
 */
#include "hw/host_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace hw::host {

constexpr int kScratchNameAttempts = 100;
constexpr std::string_view kScratchPrefix = ".grafmess-";

// On success the caller owns the open file through fd and has its name for later use; on failure
// name holds the last one tried.
int MakeScratchFile(int dir_fd, std::string& name, UniqueFd& fd) {
  // A dropped picture is imported in the process that runs the drive.
  static std::atomic<unsigned> counter = 0;
  // O_EXCL makes an existing file or link an error, so nothing is overwritten. Only that clash is
  // worth another number; any other error would come back and is returned at once.
  for (int attempt = 0; attempt < kScratchNameAttempts; ++attempt) {
    name = std::string(kScratchPrefix) + std::to_string(getpid()) + "-" + std::to_string(++counter);
    fd.Reset(
        openat(dir_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Looks at the prefix alone, so it also accepts names in which ScratchOwner finds no process
// number.
bool IsScratchName(std::string_view name) {
  return name.starts_with(kScratchPrefix);
}

// Takes the digits between the prefix and the next dash: ".grafmess-1234-7" gives 1234. What
// follows the dash is not checked.
std::optional<pid_t> ScratchOwner(std::string_view name) {
  if (!IsScratchName(name)) return std::nullopt;
  name.remove_prefix(kScratchPrefix.size());
  const size_t dash = name.find('-');
  // At most nine digits are taken, so the sum below stays under 1000000000 and cannot overflow a
  // 32-bit pid_t.
  if (dash == 0 || dash == std::string_view::npos || dash > 9) return std::nullopt;
  pid_t pid = 0;
  for (const char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') return std::nullopt;
    pid = pid * 10 + (c - '0');
  }
  return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

// An unprivileged process may not give a file away, so EPERM is passed over and the mode is still
// set; other errors end here.
int TakeOver(int fd, const Ownership& replaced) {
  if (fchown(fd, replaced.owner, replaced.group) != 0 && errno != EPERM) return errno;
  // After the owner: a change of owner clears the set-user bits that the mode may hold.
  return fchmod(fd, replaced.permissions) == 0 ? 0 : errno;
}

// A single write may take only part of the bytes, so the loop goes on from where it stopped. After
// an error, written tells how many bytes had gone out.
int WriteAll(int fd, std::span<const uint8_t> bytes, size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    // No progress without an error would otherwise repeat for ever, so it is reported as a full
    // disk.
    if (put == 0) return ENOSPC;
    written += static_cast<size_t>(put);
  }
  return 0;
}

}  // namespace hw::host
