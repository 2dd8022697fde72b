#include "import/read_image.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include "hw/host_file_read.h"
#include "import/readers.h"

namespace image_import {
namespace {

using namespace std::string_view_literals;

// A file larger than this holds more than any picture of 2^31 pixels needs (16-bit RGBA).
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 36;
// Files up to this size are read; larger ones are mapped.
constexpr uint64_t kMaxReadBytes = uint64_t{64} << 20;
// A passed part of a mapped file is let go in pieces of at least this size.
constexpr size_t kPassedPiece = size_t{16} << 20;

// The mapping of the file being decoded, so that only its pages are ever let go.
thread_local const uint8_t* g_mapped = nullptr;
thread_local size_t g_mapped_size = 0;
thread_local size_t g_released = 0;

// A mapped file that another program cuts short faults on its lost pages (SIGBUS). While such a
// file is decoded, a fault inside its mapping puts zero pages over the page and is noted; the
// decoded picture is then refused. Faults anywhere else go to the handler there was before.
thread_local const uint8_t* g_guarded = nullptr;
thread_local size_t g_guarded_size = 0;
thread_local volatile sig_atomic_t g_shrank = 0;
std::mutex g_guard_mutex;
int g_guard_depth = 0;
struct sigaction g_before_guard {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto* address = static_cast<const uint8_t*>(info->si_addr);
  if (g_guarded != nullptr && address >= g_guarded && address < g_guarded + g_guarded_size) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(address) / page * page);
    if (mmap(start, page, PROT_READ, MAP_FIXED | MAP_ANONYMOUS | MAP_PRIVATE, -1, 0) !=
        MAP_FAILED) {
      g_shrank = 1;
      return;
    }
  }
  if ((g_before_guard.sa_flags & SA_SIGINFO) != 0) {
    g_before_guard.sa_sigaction(signal, info, context);
  } else if (g_before_guard.sa_handler != SIG_DFL && g_before_guard.sa_handler != SIG_IGN) {
    g_before_guard.sa_handler(signal);
  } else {
    // The fault comes again on return, and this time ends the process as it would have.
    sigaction(signal, &g_before_guard, nullptr);
  }
}

// Guards the decoding of a mapped file's bytes; nothing is done for bytes read into memory.
class ShrinkGuard {
 public:
  explicit ShrinkGuard(std::span<const uint8_t> file) {
    if (g_mapped == nullptr || file.data() != g_mapped || file.size() != g_mapped_size) return;
    active_ = true;
    g_shrank = 0;
    g_guarded = file.data();
    g_guarded_size = file.size();
    const std::lock_guard<std::mutex> lock(g_guard_mutex);
    if (g_guard_depth++ > 0) return;
    struct sigaction handler {};
    handler.sa_sigaction = OnBusError;
    handler.sa_flags = SA_SIGINFO;
    sigemptyset(&handler.sa_mask);
    sigaction(SIGBUS, &handler, &g_before_guard);
  }
  ~ShrinkGuard() {
    if (!active_) return;
    g_guarded = nullptr;
    g_guarded_size = 0;
    const std::lock_guard<std::mutex> lock(g_guard_mutex);
    if (--g_guard_depth == 0) sigaction(SIGBUS, &g_before_guard, nullptr);
  }
  ShrinkGuard(const ShrinkGuard&) = delete;
  ShrinkGuard& operator=(const ShrinkGuard&) = delete;
  bool Shrank() const { return active_ && g_shrank != 0; }

 private:
  bool active_ = false;
};

ImageFile MapLargeFile(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw ImportFailure(std::string("cannot open it: ") + std::strerror(errno));
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    const int error_number = errno;
    close(fd);
    throw ImportFailure(std::string("cannot read it: ") + std::strerror(error_number));
  }
  if (!S_ISREG(status.st_mode)) {
    close(fd);
    throw ImportFailure("not a regular file");
  }
  const auto size = static_cast<uint64_t>(status.st_size);
  if (size > kMaxFileBytes) {
    close(fd);
    throw ImportFailure("the file is larger than 64 GiB");
  }
  if (size == 0) {
    close(fd);
    throw ImportFailure("the file is empty");
  }
  void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  const int error_number = errno;
  close(fd);
  if (data == MAP_FAILED) {
    throw ImportFailure(std::string("cannot read it: ") + std::strerror(error_number));
  }
  madvise(data, size, MADV_SEQUENTIAL);
  return ImageFile::Mapped(static_cast<const uint8_t*>(data), size);
}

bool StartsWith(std::span<const uint8_t> file, std::string_view magic, size_t at = 0) {
  return file.size() >= at + magic.size() &&
         std::memcmp(file.data() + at, magic.data(), magic.size()) == 0;
}

// PCX has no long signature, so four header bytes are tested for plausible values. Such a loose
// match comes last, after the distinct signatures.
bool LooksLikePcx(std::span<const uint8_t> file) {
  return file.size() >= 4 && file[0] == 0x0A && file[1] <= 5 && file[2] <= 1 &&
         (file[3] == 1 || file[3] == 2 || file[3] == 4 || file[3] == 8);
}

DecodedImage DecodeFormat(std::span<const uint8_t> file, const PageChoice& choice) {
  if (file.empty()) throw ImportFailure("the file is empty");
  if (StartsWith(file, "\x89PNG\r\n\x1a\n")) return ReadPng(file);
  if (StartsWith(file, "\xFF\xD8\xFF")) return ReadJpeg(file);
  if (StartsWith(file, "II*\0"sv) || StartsWith(file, "MM\0*"sv)) return ReadTiff(file);
  if (StartsWith(file, "BM")) return ReadBmp(file);
  if (StartsWith(file, "GIF87a") || StartsWith(file, "GIF89a")) return ReadGif(file);
  if (StartsWith(file, "RIFF") && StartsWith(file, "WEBP", 8)) return ReadWebp(file);
  if (StartsWith(file, "%PDF-")) return ReadPdfPage(file, choice.page, choice.dpi);
  if (LooksLikePcx(file)) return ReadPcx(file);
  throw ImportFailure("not an image the import reads (PNG, JPEG, TIFF, BMP, GIF, WebP, PDF, PCX)");
}

}  // namespace

DecodedImage DecodeImage(std::span<const uint8_t> file, const PageChoice& choice) {
  const ShrinkGuard guard(file);
  std::optional<DecodedImage> image;
  try {
    image = DecodeFormat(file, choice);
  } catch (const ImportFailure&) {
    // Zeros in place of the lost bytes may well have made the rest look damaged.
    if (guard.Shrank()) throw ImportFailure("the file shrank while it was read");
    throw;
  }
  if (guard.Shrank()) throw ImportFailure("the file shrank while it was read");
  return std::move(*image);
}

ImageFile::ImageFile(ImageFile&& other) noexcept
    : read_(std::move(other.read_)), mapped_(other.mapped_), mapped_size_(other.mapped_size_) {
  other.mapped_ = nullptr;
  other.mapped_size_ = 0;
}

ImageFile::~ImageFile() {
  if (mapped_ == nullptr) return;
  if (g_mapped == mapped_) g_mapped = nullptr, g_mapped_size = 0, g_released = 0;
  munmap(const_cast<uint8_t*>(mapped_), mapped_size_);
}

ImageFile ImageFile::Mapped(const uint8_t* data, size_t size) {
  ImageFile file;
  file.mapped_ = data;
  file.mapped_size_ = size;
  g_mapped = data;
  g_mapped_size = size;
  g_released = 0;
  return file;
}

void PassedBefore(std::span<const uint8_t> file, size_t offset) {
  if (g_mapped == nullptr || file.data() != g_mapped || file.size() != g_mapped_size) return;
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t end = std::min(offset, file.size()) / page * page;
  if (end < g_released + kPassedPiece) return;
  madvise(const_cast<uint8_t*>(g_mapped) + g_released, end - g_released, MADV_DONTNEED);
  g_released = end;
}

void Passed(std::span<const uint8_t> file, size_t begin, size_t end) {
  if (g_mapped == nullptr || file.data() != g_mapped || file.size() != g_mapped_size) return;
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t first = (begin + page - 1) / page * page;
  const size_t last = std::min(end, file.size()) / page * page;
  if (last <= first) return;
  madvise(const_cast<uint8_t*>(g_mapped) + first, last - first, MADV_DONTNEED);
}

ImageFile ReadImageFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  int error_number = 0;
  struct stat opened {};
  switch (hw::host::ReadRegularFile(AT_FDCWD, path.string(), kMaxReadBytes,
                                    hw::host::Links::kFollow, bytes, error_number, &opened)) {
    case hw::host::ReadOutcome::kRead:
      break;
    case hw::host::ReadOutcome::kCannotOpen:
      throw ImportFailure(std::string("cannot open it: ") + std::strerror(error_number));
    case hw::host::ReadOutcome::kNotRegular:
      throw ImportFailure("not a regular file");
    case hw::host::ReadOutcome::kTooLarge:
      return MapLargeFile(path);
    case hw::host::ReadOutcome::kCannotRead:
      throw ImportFailure(std::string("cannot read it: ") + std::strerror(error_number));
  }
  // A file cut short while it is read (another program rewriting it) would decode as a part of
  // a picture, or as a different one.
  if (bytes.size() < static_cast<uint64_t>(opened.st_size)) {
    throw ImportFailure("the file shrank while it was read");
  }
  if (bytes.empty()) throw ImportFailure("the file is empty");
  return ImageFile(std::move(bytes));
}

}  // namespace image_import
