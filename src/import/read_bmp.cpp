// BMP through stb_image. stb reads past the end of a short file as zeros, so the size an
// uncompressed picture needs is checked against the file first.
#include <stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "import/readers.h"

namespace image_import {
namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kUncompressed = 0, kBitFields = 3, kAlphaBitFields = 6;

uint32_t Le(std::span<const uint8_t> f, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | f[at + static_cast<size_t>(i)];
  return value;
}

void CheckLength(std::span<const uint8_t> file) {
  if (file.size() < kFileHeaderBytes + kCoreHeaderBytes)
    throw ImportFailure("truncated BMP header");
  const uint32_t data_offset = Le(file, 10, 4);
  const uint32_t header_bytes = Le(file, 14, 4);
  const bool core = header_bytes == kCoreHeaderBytes;
  if (!core && file.size() < kFileHeaderBytes + 20) throw ImportFailure("truncated BMP header");
  const int64_t width = core ? Le(file, 18, 2) : static_cast<int32_t>(Le(file, 18, 4));
  const int64_t height = core ? Le(file, 20, 2) : static_cast<int32_t>(Le(file, 22, 4));
  const uint32_t bits = Le(file, core ? 24 : 28, 2);
  const uint32_t compression = core ? kUncompressed : Le(file, 30, 4);
  CheckDimensions(width < 0 ? -width : width, height < 0 ? -height : height);
  if (compression != kUncompressed && compression != kBitFields && compression != kAlphaBitFields) {
    return;  // run-length coded: its length tells nothing
  }
  const uint64_t stride = (static_cast<uint64_t>(width < 0 ? -width : width) * bits + 31) / 32 * 4;
  const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
  if (data_offset + stride * rows > file.size()) throw ImportFailure("truncated BMP image data");
}

}  // namespace

DecodedImage ReadBmp(std::span<const uint8_t> file) {
  CheckLength(file);
  int width = 0, height = 0, channels = 0;
  const auto size = static_cast<int>(file.size());
  if (stbi_info_from_memory(file.data(), size, &width, &height, &channels) == 0) {
    throw ImportFailure(std::string("damaged BMP image (") + stbi_failure_reason() + ")");
  }
  CheckDimensions(width, height);
  std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
      stbi_load_from_memory(file.data(), size, &width, &height, &channels, 4), stbi_image_free);
  if (!rgba) throw ImportFailure(std::string("damaged BMP image (") + stbi_failure_reason() + ")");
  DecodedImage image = WhiteImage(width, height);
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    for (size_t c = 0; c < 3; ++c)
      image.rgb[i * 3 + c] = OnWhite(rgba.get()[i * 4 + c], rgba.get()[i * 4 + 3]);
  }
  return image;
}

}  // namespace image_import
