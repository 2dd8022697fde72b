// The EXIF orientation of photos: which way the camera was held.
#pragma once
#include <cstdint>
#include <span>

#include "import/decoded_image.h"

namespace image_import {

// The orientation tag (1 to 8) of an EXIF block: either an APP1 payload starting with
// "Exif\0\0" or a bare TIFF structure (PNG's eXIf chunk). 1 when there is none or it is damaged.
int ExifOrientation(std::span<const uint8_t> exif);

// Turns the picture upright for EXIF orientation 1 to 8 (2 mirrored, 3 upside down, 6 turned
// right, 8 turned left, 5 and 7 transposed); other values leave it as it is.
void ApplyOrientation(DecodedImage& image, int orientation);

}  // namespace image_import
