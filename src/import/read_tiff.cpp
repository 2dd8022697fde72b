// TIFF through libtiff's RGBA interface: every photometric form it knows, its orientation tag
// honoured (turns too). The first page is read.
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "import/orientation.h"
#include "import/readers.h"

namespace image_import {
namespace {

// libtiff refuses single allocations above this, whatever a damaged header asks for.
constexpr tmsize_t kMaxAllocation = tmsize_t{512} << 20;

struct MemoryFile {
  std::span<const uint8_t> bytes;
  toff_t position = 0;
  std::string error;
};

tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(handle);
  if (size < 0 || f->position >= f->bytes.size()) return 0;
  const size_t count = std::min<size_t>(static_cast<size_t>(size), f->bytes.size() - f->position);
  std::memcpy(out, f->bytes.data() + f->position, count);
  f->position += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
  return -1;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(handle);
  const toff_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? f->bytes.size() : 0;
  f->position = base + offset;
  return f->position;
}

int CloseProc(thandle_t) {
  return 0;
}
toff_t SizeProc(thandle_t handle) {
  return static_cast<MemoryFile*>(handle)->bytes.size();
}
int MapProc(thandle_t, void**, toff_t*) {
  return 0;
}
void UnmapProc(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char*, const char* format, va_list args) {
  auto* f = static_cast<MemoryFile*>(user);
  if (f->error.empty()) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    f->error = text;
  }
  return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) {
  return 1;
}

struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

}  // namespace

DecodedImage ReadTiff(std::span<const uint8_t> file) {
  MemoryFile memory{file, 0, {}};
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &memory);
  TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &memory);
  std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt("image", "rm", &memory, ReadProc,
                                                           WriteProc, SeekProc, CloseProc, SizeProc,
                                                           MapProc, UnmapProc, options));
  TIFFOpenOptionsFree(options);
  const auto fail = [&memory](const char* what) {
    return ImportFailure(std::string(what) +
                         (memory.error.empty() ? "" : " (" + memory.error + ")"));
  };
  if (!tiff) throw fail("damaged TIFF image");
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  CheckDimensions(width, height);
  char why[1024] = "";
  if (TIFFRGBAImageOK(tiff.get(), why) == 0)
    throw ImportFailure(std::string("unsupported TIFF image (") + why + ")");
  // libtiff only flips for the tag, never turns: the rows are read as stored and turned here,
  // with the tag's values, which are EXIF's.
  uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
  TIFFSetField(tiff.get(), TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
  if (TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 1) ==
          0 ||
      !memory.error.empty()) {
    throw fail("damaged or truncated TIFF image");
  }
  DecodedImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgb.resize(raster.size() * 3);
  for (size_t i = 0; i < raster.size(); ++i) {
    // The RGBA interface gives colours already multiplied by their alpha.
    const uint32_t p = raster[i];
    const unsigned white = 255u - TIFFGetA(p);
    image.rgb[i * 3] = static_cast<uint8_t>(std::min(255u, TIFFGetR(p) + white));
    image.rgb[i * 3 + 1] = static_cast<uint8_t>(std::min(255u, TIFFGetG(p) + white));
    image.rgb[i * 3 + 2] = static_cast<uint8_t>(std::min(255u, TIFFGetB(p) + white));
  }
  ApplyOrientation(image, orientation);
  return image;
}

}  // namespace image_import
