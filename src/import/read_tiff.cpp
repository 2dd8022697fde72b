// TIFF through libtiff's RGBA interface: every photometric form it knows, its orientation tag
// honoured (turns too). The first page is read, a band of rows at a time, into the reduced
// picture.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "import/orientation.h"
#include "import/read_image.h"
#include "import/readers.h"
#include "import/reduce.h"

namespace image_import {
namespace {

// libtiff refuses single allocations above this, whatever a damaged header asks for.
constexpr tmsize_t kMaxAllocation = tmsize_t{512} << 20;

// Serves both as libtiff's file handle and as the error handler's user data, so it has to outlive
// the TIFF handle.
struct MemoryFile {
  std::span<const uint8_t> bytes;
  toff_t position = 0;
  std::string error;
};

// Gives a short count at the end of the data: with 10 bytes and position 8, a request for 4
// returns 2. SeekProc may leave the position past the end, so that is tested before the
// subtraction, which would otherwise wrap.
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

// toff_t is unsigned, so a backward offset arrives as a huge value and the wrapping sum still
// lands right: 8 back from the end of 100 bytes gives 92.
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
// Zero means that no mapping is available, so libtiff goes through ReadProc.
int MapProc(thandle_t, void**, toff_t*) {
  return 0;
}
void UnmapProc(thandle_t, void*, toff_t) {}

// Keeps only the first message, since later ones tend to follow from it. The nonzero return stops
// libtiff from passing the error on to its global handler.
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

struct RgbaImageEnd {
  void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

constexpr uint64_t kMaxBandBytes = uint64_t{32} << 20;

// How the rows of a file of 8-bit strips become RGB, where it is that simple.
enum class Scanlines { kNone, kRgb, kGrey, kInvertedGrey, kPalette };

Scanlines ScanlineForm(TIFF* tiff) {
  uint16_t bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG, photometric = 0, extra = 0;
  uint16_t* extra_kinds = nullptr;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extra, &extra_kinds);
  if (TIFFIsTiled(tiff) != 0 || bits != 8 || planar != PLANARCONFIG_CONTIG || extra != 0 ||
      TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) == 0) {
    return Scanlines::kNone;
  }
  if (photometric == PHOTOMETRIC_RGB && samples == 3) return Scanlines::kRgb;
  if (samples != 1) return Scanlines::kNone;
  if (photometric == PHOTOMETRIC_MINISBLACK) return Scanlines::kGrey;
  if (photometric == PHOTOMETRIC_MINISWHITE) return Scanlines::kInvertedGrey;
  if (photometric == PHOTOMETRIC_PALETTE) return Scanlines::kPalette;
  return Scanlines::kNone;
}

// The palette as 8-bit values; old writers stored 8-bit values in the 16-bit fields, as
// libtiff's own RGBA reading also takes them when none is above 255.
std::vector<uint8_t> PaletteOf(TIFF* tiff) {
  uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) == 0) return {};
  bool eight_bit = true;
  for (int i = 0; i < 256; ++i) {
    if (red[i] > 255 || green[i] > 255 || blue[i] > 255) eight_bit = false;
  }
  const int shift = eight_bit ? 0 : 8;
  std::vector<uint8_t> palette(256 * 3);
  for (size_t i = 0; i < 256; ++i) {
    palette[i * 3] = static_cast<uint8_t>(red[i] >> shift);
    palette[i * 3 + 1] = static_cast<uint8_t>(green[i] >> shift);
    palette[i * 3 + 2] = static_cast<uint8_t>(blue[i] >> shift);
  }
  return palette;
}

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
  // Read a band of rows at a time: a strip's or a row of tiles' worth, so that each is decoded
  // once, but no more than kMaxBandBytes of pixels.
  uint32_t band = 0;
  if (TIFFIsTiled(tiff.get()) != 0) {
    TIFFGetField(tiff.get(), TIFFTAG_TILELENGTH, &band);
  } else {
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ROWSPERSTRIP, &band);
  }
  const uint64_t most_rows = std::max<uint64_t>(1, kMaxBandBytes / (uint64_t{width} * 4));
  band =
      static_cast<uint32_t>(std::clamp<uint64_t>(band, 1, std::min<uint64_t>(most_rows, height)));
  TIFFRGBAImage reading{};
  if (TIFFRGBAImageBegin(&reading, tiff.get(), 1, why) == 0) {
    throw ImportFailure(std::string("unsupported TIFF image (") + why + ")");
  }
  std::unique_ptr<TIFFRGBAImage, RgbaImageEnd> ending(&reading);
  reading.req_orientation = ORIENTATION_TOPLEFT;
  Reducer reducer(width, height, ReductionFactor(width, height));
  // Simple strips are read a row at a time: the RGBA interface decodes a whole strip for every
  // band, which for a file of one strip costs its whole picture, and again for each band.
  const Scanlines form = ScanlineForm(tiff.get());
  const std::vector<uint8_t> palette =
      form == Scanlines::kPalette ? PaletteOf(tiff.get()) : std::vector<uint8_t>{};
  if (form != Scanlines::kNone && (form != Scanlines::kPalette || !palette.empty())) {
    ending.reset();
    std::vector<uint8_t> row(static_cast<size_t>(TIFFScanlineSize64(tiff.get())));
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
    if (row.size() < (form == Scanlines::kRgb ? rgb.size() : width)) {
      throw fail("damaged TIFF image");
    }
    for (uint32_t y = 0; y < height; ++y) {
      if (TIFFReadScanline(tiff.get(), row.data(), y, 0) < 0 || !memory.error.empty()) {
        throw fail("damaged or truncated TIFF image");
      }
      for (size_t x = 0; x < width; ++x) {
        switch (form) {
          case Scanlines::kRgb:
            std::memcpy(&rgb[x * 3], &row[x * 3], 3);
            break;
          case Scanlines::kGrey:
            std::memset(&rgb[x * 3], row[x], 3);
            break;
          case Scanlines::kInvertedGrey:
            std::memset(&rgb[x * 3], 255 - row[x], 3);
            break;
          case Scanlines::kPalette:
            std::memcpy(&rgb[x * 3], &palette[size_t{row[x]} * 3], 3);
            break;
          case Scanlines::kNone:
            break;
        }
      }
      reducer.AddRow(rgb.data());
      if (y % 256 == 255) PassedBefore(file, memory.position);
    }
    DecodedImage image = reducer.Finish();
    ApplyOrientation(image, orientation);
    return image;
  }
  std::vector<uint32_t> raster(static_cast<size_t>(width) * band);
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
  for (uint32_t top = 0; top < height; top += band) {
    const uint32_t rows = std::min(band, height - top);
    reading.row_offset = static_cast<int>(top);
    reading.col_offset = 0;
    if (TIFFRGBAImageGet(&reading, raster.data(), width, rows) == 0 || !memory.error.empty()) {
      throw fail("damaged or truncated TIFF image");
    }
    for (uint32_t y = 0; y < rows; ++y) {
      const uint32_t* p = raster.data() + static_cast<size_t>(y) * width;
      for (size_t x = 0; x < width; ++x) {
        // The RGBA interface gives colours already multiplied by their alpha.
        const unsigned white = 255u - TIFFGetA(p[x]);
        rgb[x * 3] = static_cast<uint8_t>(std::min(255u, TIFFGetR(p[x]) + white));
        rgb[x * 3 + 1] = static_cast<uint8_t>(std::min(255u, TIFFGetG(p[x]) + white));
        rgb[x * 3 + 2] = static_cast<uint8_t>(std::min(255u, TIFFGetB(p[x]) + white));
      }
      reducer.AddRow(rgb.data());
    }
    // Strips and tiles are usually stored in order; where not, a part let go too early is read
    // again from the file.
    PassedBefore(file, memory.position);
  }
  DecodedImage image = reducer.Finish();
  ApplyOrientation(image, orientation);
  return image;
}

}  // namespace image_import
