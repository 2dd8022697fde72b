#include "import/read_image.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <string_view>

#include "hw/host_file_read.h"
#include "import/readers.h"

namespace image_import {
namespace {

using namespace std::string_view_literals;

// A file larger than this holds more than any picture of 100 megapixels needs.
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 30;

bool StartsWith(std::span<const uint8_t> file, std::string_view magic, size_t at = 0) {
  return file.size() >= at + magic.size() &&
         std::memcmp(file.data() + at, magic.data(), magic.size()) == 0;
}

bool LooksLikePcx(std::span<const uint8_t> file) {
  return file.size() >= 4 && file[0] == 0x0A && file[1] <= 5 && file[2] <= 1 &&
         (file[3] == 1 || file[3] == 2 || file[3] == 4 || file[3] == 8);
}

}  // namespace

DecodedImage DecodeImage(std::span<const uint8_t> file, const PageChoice& choice) {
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

std::vector<uint8_t> ReadImageFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  int error_number = 0;
  struct stat opened {};
  switch (hw::host::ReadRegularFile(AT_FDCWD, path.string(), kMaxFileBytes,
                                    hw::host::Links::kFollow, bytes, error_number, &opened)) {
    case hw::host::ReadOutcome::kRead:
      break;
    case hw::host::ReadOutcome::kCannotOpen:
      throw ImportFailure(std::string("cannot open it: ") + std::strerror(error_number));
    case hw::host::ReadOutcome::kNotRegular:
      throw ImportFailure("not a regular file");
    case hw::host::ReadOutcome::kTooLarge:
      throw ImportFailure("the file is larger than 1 GiB");
    case hw::host::ReadOutcome::kCannotRead:
      throw ImportFailure(std::string("cannot read it: ") + std::strerror(error_number));
  }
  // A file cut short while it is read (another program rewriting it) would decode as a part of
  // a picture, or as a different one.
  if (bytes.size() < static_cast<uint64_t>(opened.st_size)) {
    throw ImportFailure("the file shrank while it was read");
  }
  if (bytes.empty()) throw ImportFailure("the file is empty");
  return bytes;
}

}  // namespace image_import
