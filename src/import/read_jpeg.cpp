// JPEG through libjpeg-turbo, with the EXIF orientation of photos. A file that ends early is
// refused: libjpeg would quietly fill the missing part with grey.

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <optional>
#include <string>
#include <vector>

#include "import/orientation.h"
#include "import/read_image.h"
#include "import/readers.h"
#include "import/reduce.h"

namespace image_import {
namespace {

constexpr int kApp1 = JPEG_APP0 + 1;
// Every scan of a progressive file is a pass over the whole picture, so a small file of many
// tiny scans costs minutes; real files have about ten.
constexpr int kMostScans = 100;

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings are ignored except the one that says the data ended before the picture did.
void OnMessage(j_common_ptr info, int level) {
  if (level == -1 && info->err->msg_code == JWRN_JPEG_EOF) OnError(info);
}

void OnProgress(j_common_ptr info) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number <= kMostScans) return;
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMostScans);
  std::longjmp(errors->jump, 1);
}

// The file in pieces, so that what the decoder has passed of a mapped file can leave memory.
// At the end it reports the data ending early, and ends the picture, as libjpeg's own sources do.
constexpr size_t kPiece = size_t{1} << 20;

struct PieceSource {
  jpeg_source_mgr base;
  std::span<const uint8_t> file;
  size_t next = 0;
};

const JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr info) {
  auto* source = reinterpret_cast<PieceSource*>(info->src);
  PassedBefore(source->file, source->next);
  if (source->next >= source->file.size()) {
    WARNMS(info, JWRN_JPEG_EOF);
    source->base.next_input_byte = kEndOfImage;
    source->base.bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
  }
  const size_t count = std::min(kPiece, source->file.size() - source->next);
  source->base.next_input_byte = source->file.data() + source->next;
  source->base.bytes_in_buffer = count;
  source->next += count;
  return TRUE;
}

void SkipInput(j_decompress_ptr info, long count) {
  auto* source = reinterpret_cast<PieceSource*>(info->src);
  while (count > static_cast<long>(source->base.bytes_in_buffer)) {
    count -= static_cast<long>(source->base.bytes_in_buffer);
    FillInput(info);
  }
  if (count > 0) {
    source->base.next_input_byte += count;
    source->base.bytes_in_buffer -= static_cast<size_t>(count);
  }
}

void TermSource(j_decompress_ptr) {}

struct JpegDecoder {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  jpeg_progress_mgr progress{};
  PieceSource source{};
  ~JpegDecoder() { jpeg_destroy_decompress(&info); }
};

int OrientationOf(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
    if (m->marker == kApp1)
      return ExifOrientation(std::span<const uint8_t>(m->data, m->data_length));
  }
  return 1;
}

// One line of CMYK samples as RGB. Files with an Adobe marker store the inks inverted (255 is
// no ink), as the software that writes CMYK JPEGs does.
void MixInks(std::span<const uint8_t> cmyk, bool inverted, uint8_t* rgb) {
  for (size_t i = 0; i + 3 < cmyk.size(); i += 4, rgb += 3) {
    const auto light = [&](size_t at) { return inverted ? unsigned{cmyk[at]} : 255u - cmyk[at]; };
    for (size_t c = 0; c < 3; ++c) {
      rgb[c] = static_cast<uint8_t>((light(i + c) * light(i + 3) + 127u) / 255u);
    }
  }
}

// A JPEG of several scans is decoded from all its coefficients at once (libjpeg keeps them whole,
// two bytes each at the full size, whatever the output's scale): beyond a budget it is refused
// before they are read, so a small progressive file cannot take gigabytes.
void RefuseHugeProgressive(jpeg_decompress_struct& info) {
  if (jpeg_has_multiple_scans(&info) == 0) return;
  constexpr uint64_t kCoefficientBudget = uint64_t{160} << 20;
  uint64_t bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    bytes +=
        uint64_t{component.width_in_blocks} * component.height_in_blocks * DCTSIZE2 * sizeof(JCOEF);
  }
  if (bytes > kCoefficientBudget) {
    throw ImportFailure(
        "a progressive JPEG of this size needs more memory than the import takes (" +
        std::to_string(bytes >> 20) + " MiB); saved as a baseline JPEG it imports");
  }
}

}  // namespace

int DctScaleFor(int factor) {
  for (const int scale : {4, 2}) {
    if (factor % scale == 0) return scale;
  }
  return 1;
}

DecodedImage ReadJpeg(std::span<const uint8_t> file) {
  JpegDecoder d;
  d.info.err = jpeg_std_error(&d.errors.base);
  d.errors.base.error_exit = OnError;
  d.errors.base.emit_message = OnMessage;
  DecodedImage image;
  std::optional<Reducer> reducer;
  std::vector<uint8_t> rgb, cmyk;
  if (setjmp(d.errors.jump) != 0) {
    throw ImportFailure(std::string("damaged or truncated JPEG image (") + d.errors.message + ")");
  }
  jpeg_create_decompress(&d.info);
  d.progress.progress_monitor = OnProgress;
  d.info.progress = &d.progress;
  d.source.file = file;
  d.source.base.init_source = InitSource;
  d.source.base.fill_input_buffer = FillInput;
  d.source.base.skip_input_data = SkipInput;
  d.source.base.resync_to_restart = jpeg_resync_to_restart;
  d.source.base.term_source = TermSource;
  d.info.src = &d.source.base;
  jpeg_save_markers(&d.info, kApp1, 0xFFFF);
  jpeg_read_header(&d.info, TRUE);
  const int64_t width = d.info.image_width, height = d.info.image_height;
  CheckDimensions(width, height);
  RefuseHugeProgressive(d.info);
  // The DCT scale does part of the reduction for nothing; it averages, and no further than a
  // quarter, where a one-pixel line still stands out of the paper enough for the rest of the
  // reduction to keep it.
  const int factor = ReductionFactor(width, height);
  const int dct_scale = DctScaleFor(factor);
  d.info.scale_num = 1;
  d.info.scale_denom = static_cast<unsigned>(dct_scale);
  // The saved markers live in the image's memory pool, which finishing releases.
  const int orientation = OrientationOf(d.info);
  // libjpeg turns no ink into light: CMYK comes as it is and is mixed here.
  const bool inks = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
  d.info.out_color_space = inks ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&d.info);
  reducer.emplace(d.info.output_width, d.info.output_height, factor / dct_scale);
  rgb.resize(static_cast<size_t>(d.info.output_width) * 3);
  cmyk.resize(inks ? static_cast<size_t>(d.info.output_width) * 4 : 0);
  while (d.info.output_scanline < d.info.output_height) {
    JSAMPROW row = inks ? cmyk.data() : rgb.data();
    jpeg_read_scanlines(&d.info, &row, 1);
    if (inks) MixInks(cmyk, d.info.saw_Adobe_marker != 0, rgb.data());
    reducer->AddRow(rgb.data());
  }
  jpeg_finish_decompress(&d.info);
  image = reducer->Finish();
  image.factor = factor;
  image.source_width = width;
  image.source_height = height;
  ApplyOrientation(image, orientation);
  return image;
}

}  // namespace image_import
