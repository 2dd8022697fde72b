#include "import/orientation.h"

#include <libexif/exif-data.h>

#include <cstring>
#include <vector>

namespace image_import {
namespace {

constexpr uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

}  // namespace

int ExifOrientation(std::span<const uint8_t> exif) {
  if (exif.size() < 8) return 1;
  // libexif wants the APP1 form; a bare TIFF structure gets its header put in front.
  std::vector<uint8_t> block;
  if (std::memcmp(exif.data(), kExifHeader, sizeof kExifHeader) != 0) {
    block.assign(std::begin(kExifHeader), std::end(kExifHeader));
  }
  block.insert(block.end(), exif.begin(), exif.end());
  ExifData* data = exif_data_new_from_data(block.data(), static_cast<unsigned>(block.size()));
  if (data == nullptr) return 1;
  int orientation = 1;
  if (ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
      entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1) {
    orientation = exif_get_short(entry->data, exif_data_get_byte_order(data));
  }
  exif_data_unref(data);
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

void ApplyOrientation(DecodedImage& image, int orientation) {
  if (orientation < 2 || orientation > 8) return;
  // Orientations 5 to 8 store the picture transposed; then a side may be mirrored.
  const bool swap = orientation >= 5;
  const bool flip_x = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
  const bool flip_y = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
  const int w = image.width, h = image.height;
  DecodedImage out;
  out.width = swap ? h : w;
  out.height = swap ? w : h;
  out.rgb.resize(image.rgb.size());
  // A reduced picture's last block may be partial: mirrored, it comes first, and the picture
  // then starts that much before the image's edge.
  out.factor = image.factor;
  const int64_t source_w = image.source_width > 0 ? image.source_width : w;
  const int64_t source_h = image.source_height > 0 ? image.source_height : h;
  const int64_t pad_x = int64_t{w} * image.factor - source_w;
  const int64_t pad_y = int64_t{h} * image.factor - source_h;
  const int64_t stored_x_origin = flip_x ? -pad_x : 0, stored_y_origin = flip_y ? -pad_y : 0;
  out.source_width = swap ? source_h : source_w;
  out.source_height = swap ? source_w : source_h;
  out.origin_x = swap ? stored_y_origin : stored_x_origin;
  out.origin_y = swap ? stored_x_origin : stored_y_origin;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // The stored pixel that lands at (x, y) of the upright picture.
      const int u = swap ? y : x, v = swap ? x : y;
      const int sx = flip_x ? w - 1 - u : u, sy = flip_y ? h - 1 - v : v;
      std::memcpy(out.Row(y) + x * 3, image.Row(sy) + sx * 3, 3);
    }
  }
  image = std::move(out);
}

}  // namespace image_import
