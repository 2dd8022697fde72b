// PNG through libpng: any bit depth, palette, grey or alpha, flattened on white.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "import/orientation.h"
#include "import/readers.h"

namespace image_import {
namespace {

struct Reading {
  std::span<const uint8_t> file;
  size_t next = 0;
  std::string error;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
  if (reading->file.size() - reading->next < count) png_error(png, "the file is truncated");
  std::memcpy(out, reading->file.data() + reading->next, count);
  reading->next += count;
}

void OnError(png_structp png, png_const_charp message) {
  static_cast<Reading*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Everything that happens between setjmp and the end of decoding lives here, so that no C++
// object with a destructor is skipped by the long jump.
struct PngDecoder {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngDecoder() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

DecodedImage ReadPng(std::span<const uint8_t> file) {
  Reading reading{file, 0, {}};
  PngDecoder d;
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, OnError, OnWarning);
  if (d.png == nullptr) throw ImportFailure("out of memory");
  d.info = png_create_info_struct(d.png);
  if (d.info == nullptr) throw ImportFailure("out of memory");
  DecodedImage image;
  std::vector<png_bytep> rows;
  std::vector<uint8_t> rgba;
  volatile int orientation = 1;
  if (setjmp(png_jmpbuf(d.png)) != 0) {
    throw ImportFailure("damaged or truncated PNG image (" + reading.error + ")");
  }
  png_set_read_fn(d.png, &reading, ReadBytes);
  // Dimensions and text chunks are bounded before anything is inflated.
  png_set_user_limits(d.png, 1u << 20, 1u << 20);
  png_set_chunk_malloc_max(d.png, 64u << 20);
  png_read_info(d.png, d.info);
  const png_uint_32 width = png_get_image_width(d.png, d.info);
  const png_uint_32 height = png_get_image_height(d.png, d.info);
  CheckDimensions(width, height);
  png_set_strip_16(d.png);
  png_set_packing(d.png);
  png_set_expand(d.png);
  png_set_gray_to_rgb(d.png);
  png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(d.png);
  png_read_update_info(d.png, d.info);
  rgba.resize(static_cast<size_t>(width) * height * 4);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = rgba.data() + static_cast<size_t>(y) * width * 4;
  png_read_image(d.png, rows.data());
  png_read_end(d.png, nullptr);
#ifdef PNG_eXIf_SUPPORTED
  png_uint_32 exif_size = 0;
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(d.png, d.info, &exif_size, &exif) != 0 && exif != nullptr) {
    orientation = ExifOrientation(std::span<const uint8_t>(exif, exif_size));
  }
#endif
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgb.resize(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    for (int c = 0; c < 3; ++c) image.rgb[i * 3 + c] = OnWhite(rgba[i * 4 + c], rgba[i * 4 + 3]);
  }
  ApplyOrientation(image, orientation);
  return image;
}

}  // namespace image_import
