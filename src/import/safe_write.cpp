#include "import/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace import {
namespace {

constexpr mode_t kNewFileMode = 0666;

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return kNewFileMode & ~mask;
}

}  // namespace

WriteResult WriteFileSafely(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                            bool replace, std::string& error) {
  struct stat existing {};
  const bool exists = lstat(target.c_str(), &existing) == 0;
  if (exists && !replace) return WriteResult::kExists;
  if (exists && !S_ISREG(existing.st_mode)) {
    error = "it is not a regular file";
    return WriteResult::kFailed;
  }
  std::string temporary =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return WriteResult::kFailed;
  }
  const mode_t mode = exists ? existing.st_mode & 07777 : NewFileMode();
  bool ok = WriteAll(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  int saved = errno;
  ok = close(fd) == 0 && ok;
  if (ok) {
    // Without replace, link() refuses a name that exists, so a file that appeared meanwhile
    // is kept too.
    int moved = replace ? std::rename(temporary.c_str(), target.c_str())
                        : link(temporary.c_str(), target.c_str());
    saved = errno;
    struct stat now {};
    if (moved != 0 && !replace && (saved == EPERM || saved == EOPNOTSUPP) &&
        lstat(target.c_str(), &now) != 0) {
      // A file system without hard links: the name was free a moment ago.
      moved = std::rename(temporary.c_str(), target.c_str());
      saved = errno;
      if (moved == 0) return WriteResult::kWritten;
    }
    if (moved != 0 && !replace && saved == EEXIST) {
      unlink(temporary.c_str());
      return WriteResult::kExists;
    }
    ok = moved == 0;
  } else if (saved == 0) {
    saved = errno;
  }
  if (!ok || !replace) unlink(temporary.c_str());
  if (!ok) {
    error = std::strerror(saved);
    return WriteResult::kFailed;
  }
  return WriteResult::kWritten;
}

}  // namespace import
