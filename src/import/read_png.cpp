// PNG through libpng: any bit depth, palette, grey or alpha, flattened on white, read row by
// row into the reduced picture.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "import/orientation.h"
#include "import/read_image.h"
#include "import/readers.h"
#include "import/reduce.h"

namespace image_import {
namespace {

// Shared state of the two callbacks: libpng hands it to ReadBytes as the I/O pointer and to
// OnError as the error pointer.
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
  PassedBefore(reading->file, reading->next);
}

// libpng requires that this handler never returns. The message is stored before the jump because
// the setjmp branch of ReadPng builds its exception from it.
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
  std::optional<Reducer> reducer;
  std::vector<uint8_t> rgba, rgb;
  volatile int orientation = 1;
  if (setjmp(png_jmpbuf(d.png)) != 0) {
    throw ImportFailure("damaged or truncated PNG image (" + reading.error + ")");
  }
  png_set_read_fn(d.png, &reading, ReadBytes);
  // Dimensions and text chunks are bounded before anything is inflated.
  png_set_user_limits(d.png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_set_chunk_malloc_max(d.png, 64u << 20);
  png_read_info(d.png, d.info);
  const png_uint_32 width = png_get_image_width(d.png, d.info);
  const png_uint_32 height = png_get_image_height(d.png, d.info);
  CheckDimensions(width, height);
  // Rows are held whole, several times over (libpng's and ours): a row's width is what a small
  // file could otherwise make cost gigabytes.
  if (width > kMaxRowPixels) {
    throw ImportFailure("rows wider than " + std::to_string(kMaxRowPixels) +
                        " pixels are not taken");
  }
  const bool interlaced = png_get_interlace_type(d.png, d.info) != PNG_INTERLACE_NONE;
  png_set_strip_16(d.png);
  png_set_packing(d.png);
  png_set_expand(d.png);
  png_set_gray_to_rgb(d.png);
  png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(d.png, d.info);
  // An interlaced picture's passes each add pixels all over it; they are read as they come.
  int factor = ReductionFactor(width, height);
  if (interlaced && factor > 1) factor = ReductionFactor(width, height, AnyOrderPixelLimit());
  reducer.emplace(width, height, factor, interlaced);
  rgba.resize(static_cast<size_t>(width) * 4);
  rgb.resize(static_cast<size_t>(width) * 3);
  const auto flatten = [&](size_t count) {
    for (size_t i = 0; i < count; ++i) {
      for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = OnWhite(rgba[i * 4 + c], rgba[i * 4 + 3]);
    }
  };
  if (!interlaced) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(d.png, rgba.data(), nullptr);
      flatten(width);
      reducer->AddRow(y, rgb.data());
    }
  } else {
    for (int pass = 0; pass < 7; ++pass) {
      const png_uint_32 columns = PNG_PASS_COLS(width, pass);
      const png_uint_32 rows = PNG_PASS_ROWS(height, pass);
      if (columns == 0) continue;
      for (png_uint_32 j = 0; j < rows; ++j) {
        png_read_row(d.png, rgba.data(), nullptr);
        flatten(columns);
        reducer->AddSpaced(PNG_PASS_START_ROW(pass) + (int64_t{j} << PNG_PASS_ROW_SHIFT(pass)),
                           PNG_PASS_START_COL(pass), int64_t{1} << PNG_PASS_COL_SHIFT(pass),
                           rgb.data(), columns);
      }
    }
  }
  png_read_end(d.png, nullptr);
#ifdef PNG_eXIf_SUPPORTED
  png_uint_32 exif_size = 0;
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(d.png, d.info, &exif_size, &exif) != 0 && exif != nullptr) {
    orientation = ExifOrientation(std::span<const uint8_t>(exif, exif_size));
  }
#endif
  DecodedImage image = reducer->Finish();
  ApplyOrientation(image, orientation);
  return image;
}

}  // namespace image_import
