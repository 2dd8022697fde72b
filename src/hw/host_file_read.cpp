#include "hw/host_file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "hw/unique_fd.h"

namespace hw::host {
namespace {

// The buffer starts at the size the file had, and a byte more, which shows at once whether it
// has grown; it grows with what comes, up to one byte past the limit.
template <typename Bytes>
ReadOutcome ReadInto(int dir_fd, const std::string& name, uint64_t limit, Links links, Bytes& bytes,
                     int& error_number, struct stat* opened) {
  error_number = 0;
  bytes.clear();
  // Non-blocking, so that opening a FIFO cannot wait for a writer.
  const int flags =
      O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::kRefuse ? O_NOFOLLOW : 0);
  UniqueFd fd(openat(dir_fd, name.c_str(), flags));
  if (!fd) {
    error_number = errno;
    return links == Links::kRefuse && errno == ELOOP ? ReadOutcome::kNotRegular
                                                     : ReadOutcome::kCannotOpen;
  }
  struct stat info {};
  if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return ReadOutcome::kNotRegular;
  if (opened != nullptr) *opened = info;
  if (static_cast<uint64_t>(info.st_size) > limit) return ReadOutcome::kTooLarge;
  const size_t most = static_cast<size_t>(std::min<uint64_t>(limit, SIZE_MAX - 1)) + 1;
  bytes.resize(std::min(most, static_cast<size_t>(info.st_size) + 1));
  size_t size = 0;
  while (size < most) {
    if (size == bytes.size()) bytes.resize(std::min(most, 2 * size));
    const ssize_t got = read(fd.get(), bytes.data() + size, bytes.size() - size);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error_number = errno;
      bytes.clear();
      return ReadOutcome::kCannotRead;
    }
    size += static_cast<size_t>(got);
  }
  bytes.resize(size);
  if (size > limit) {
    bytes.clear();
    return ReadOutcome::kTooLarge;
  }
  return ReadOutcome::kRead;
}

}  // namespace

ReadOutcome ReadRegularFile(int dir_fd, const std::string& name, uint64_t limit, Links links,
                            std::string& bytes, int& error_number, struct stat* opened) {
  return ReadInto(dir_fd, name, limit, links, bytes, error_number, opened);
}

ReadOutcome ReadRegularFile(int dir_fd, const std::string& name, uint64_t limit, Links links,
                            std::vector<uint8_t>& bytes, int& error_number, struct stat* opened) {
  return ReadInto(dir_fd, name, limit, links, bytes, error_number, opened);
}

}  // namespace hw::host
