#include "import/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hw/host_file_write.h"

namespace import {
namespace {

// Gives the finished scratch file the name `name`: with `replace` in place of what stands there,
// otherwise only while the name is free. 0 once the scratch name is gone; EEXIST when the name
// is taken, even by a file that appeared since the first look.
int PutInPlace(int dir_fd, const std::string& scratch, const std::string& name, bool replace) {
  if (!replace) {
    // link() refuses a name that exists, where rename() would replace what holds it.
    if (linkat(dir_fd, scratch.c_str(), dir_fd, name.c_str(), 0) == 0) {
      unlinkat(dir_fd, scratch.c_str(), 0);
      return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP) return errno;
    // A file system without hard links: the name was free a moment ago.
    struct stat now {};
    if (fstatat(dir_fd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  }
  return renameat(dir_fd, scratch.c_str(), dir_fd, name.c_str()) == 0 ? 0 : errno;
}

WriteResult WriteInFolder(int dir_fd, const std::string& name, std::span<const uint8_t> bytes,
                          bool replace, std::string& error) {
  struct stat existing {};
  const bool exists = fstatat(dir_fd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  // A folder or a link is never replaced, so it is not called a file that --force would replace.
  if (exists && !S_ISREG(existing.st_mode)) {
    error = "it is not a regular file";
    return WriteResult::kFailed;
  }
  if (exists && !replace) return WriteResult::kExists;
  std::string scratch;
  int fd = -1;
  int error_number = hw::host::MakeScratchFile(dir_fd, scratch, fd);
  if (error_number != 0) {
    error = std::strerror(error_number);
    return WriteResult::kFailed;
  }
  size_t written = 0;
  error_number = hw::host::WriteAll(fd, bytes, written);
  // After the bytes: a write clears the set-user and set-group bits unless the writer may keep
  // them.
  if (error_number == 0 && exists) {
    error_number =
        hw::host::TakeOver(fd, {existing.st_uid, existing.st_gid, existing.st_mode & 07777});
  }
  if (error_number == 0 && fsync(fd) != 0) error_number = errno;
  if (close(fd) != 0 && error_number == 0) error_number = errno;
  if (error_number == 0) error_number = PutInPlace(dir_fd, scratch, name, replace);
  if (error_number == 0) return WriteResult::kWritten;
  unlinkat(dir_fd, scratch.c_str(), 0);
  if (error_number == EEXIST && !replace) return WriteResult::kExists;
  error = std::strerror(error_number);
  return WriteResult::kFailed;
}

}  // namespace

WriteResult WriteFileSafely(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                            bool replace, std::string& error) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // Only a handle on the folder, as the scratch name stays inside it: it needs no read permission.
  const int dir_fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    error = std::strerror(errno);
    return WriteResult::kFailed;
  }
  const WriteResult result =
      WriteInFolder(dir_fd, target.filename().string(), bytes, replace, error);
  close(dir_fd);
  return result;
}

}  // namespace import
