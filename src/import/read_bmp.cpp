// BMP through stb_image. stb reads past the end of a short file as zeros, so the size an
// uncompressed picture needs is checked against the file first.
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "import/read_image.h"
#include "import/readers.h"
#include "import/reduce.h"

namespace image_import {
namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kUncompressed = 0, kBitFields = 3, kAlphaBitFields = 6;

// Reads a little-endian number of up to four bytes, last byte first: 0x34 0x12 gives 0x1234. It
// does not check bounds, so CheckLength tests the file size before the fields are read.
uint32_t Le(std::span<const uint8_t> f, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | f[at + static_cast<size_t>(i)];
  return value;
}

struct Layout {
  uint32_t data_offset = 0;
  bool core = false;
  int64_t width = 0, height = 0;  // height < 0: rows stored from the top
  uint64_t stride = 0;
};

Layout CheckLength(std::span<const uint8_t> file) {
  if (file.size() < kFileHeaderBytes + kCoreHeaderBytes)
    throw ImportFailure("truncated BMP header");
  Layout layout;
  layout.data_offset = Le(file, 10, 4);
  const uint32_t header_bytes = Le(file, 14, 4);
  layout.core = header_bytes == kCoreHeaderBytes;
  const bool core = layout.core;
  if (!core && file.size() < kFileHeaderBytes + 20) throw ImportFailure("truncated BMP header");
  // Signed in the longer header (a negative height: rows stored from the top); the branches are
  // widened first, or the conditional would make the signed one unsigned again.
  const int64_t width =
      core ? int64_t{Le(file, 18, 2)} : int64_t{static_cast<int32_t>(Le(file, 18, 4))};
  const int64_t height =
      core ? int64_t{Le(file, 20, 2)} : int64_t{static_cast<int32_t>(Le(file, 22, 4))};
  layout.width = width;
  layout.height = height;
  const uint32_t bits = Le(file, core ? 24 : 28, 2);
  const uint32_t compression = core ? kUncompressed : Le(file, 30, 4);
  CheckDimensions(width < 0 ? -width : width, height < 0 ? -height : height);
  if (compression != kUncompressed && compression != kBitFields && compression != kAlphaBitFields) {
    return layout;  // run-length coded: its length tells nothing
  }
  const uint64_t stride = (static_cast<uint64_t>(width < 0 ? -width : width) * bits + 31) / 32 * 4;
  const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
  if (layout.data_offset + stride * rows > file.size())
    throw ImportFailure("truncated BMP image data");
  layout.stride = stride;
  return layout;
}

// The picture of a BMP made of the file's headers and `rows` of its stored rows from `first`.
std::vector<uint8_t> Band(std::span<const uint8_t> file, const Layout& layout, uint64_t first,
                          uint64_t rows) {
  std::vector<uint8_t> band(file.begin(), file.begin() + layout.data_offset);
  const auto stored =
      file.subspan(layout.data_offset + first * layout.stride, rows * layout.stride);
  band.insert(band.end(), stored.begin(), stored.end());
  const int64_t height =
      layout.height < 0 ? -static_cast<int64_t>(rows) : static_cast<int64_t>(rows);
  const auto value = static_cast<uint32_t>(height);
  const size_t at = layout.core ? 20 : 22;
  for (int i = 0; i < (layout.core ? 2 : 4); ++i)
    band[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
  return band;
}

constexpr uint64_t kMaxBandBytes = uint64_t{8} << 20;

}  // namespace

// stb decodes a whole picture at once; it is given the file a band of rows at a time, each as a
// picture of its own, so that only the reduced picture and one band are held.
DecodedImage ReadBmp(std::span<const uint8_t> file) {
  const Layout layout = CheckLength(file);
  int width = 0, height = 0, channels = 0;
  const auto size = static_cast<int>(file.size());
  if (stbi_info_from_memory(file.data(), size, &width, &height, &channels) == 0) {
    throw ImportFailure(std::string("damaged BMP image (") + stbi_failure_reason() + ")");
  }
  // stb's header reading gives a picture stored from the top a negative height.
  height = std::abs(height);
  CheckDimensions(width, height);
  const int factor = ReductionFactor(width, height);
  const uint64_t band_rows =
      layout.stride == 0 ? uint64_t(height)
                         : std::clamp<uint64_t>(kMaxBandBytes / layout.stride, 1, uint64_t(height));
  Reducer reducer(width, height, factor);
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
  for (uint64_t top = 0; top < uint64_t(height); top += band_rows) {
    const uint64_t rows = std::min<uint64_t>(band_rows, uint64_t(height) - top);
    // Rows stored from the bottom hold the picture's top rows last.
    const uint64_t first = layout.height < 0 ? top : uint64_t(height) - top - rows;
    const std::vector<uint8_t> band = rows == uint64_t(height)
                                          ? std::vector<uint8_t>(file.begin(), file.end())
                                          : Band(file, layout, first, rows);
    int band_width = 0, band_height = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(band.data(), static_cast<int>(band.size()), &band_width, &band_height,
                              &channels, 4),
        stbi_image_free);
    if (!rgba || band_width != width || uint64_t(band_height) != rows) {
      throw ImportFailure(std::string("damaged BMP image (") + stbi_failure_reason() + ")");
    }
    for (uint64_t y = 0; y < rows; ++y) {
      const stbi_uc* p = rgba.get() + y * static_cast<uint64_t>(width) * 4;
      for (size_t i = 0; i < static_cast<size_t>(width); ++i) {
        for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = OnWhite(p[i * 4 + c], p[i * 4 + 3]);
      }
      reducer.AddRow(rgb.data());
    }
    if (layout.stride != 0) {
      const uint64_t start = layout.data_offset + first * layout.stride;
      Passed(file, start, start + rows * layout.stride);
    }
  }
  return reducer.Finish();
}

}  // namespace image_import
