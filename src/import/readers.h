// The image readers, one per format, each over the whole file held in memory. Each throws
// ImportFailure with the reason when the bytes cannot be used (truncated, damaged, too large).
#pragma once
#include <cstdint>
#include <span>

#include "import/decoded_image.h"

namespace image_import {

DecodedImage ReadPng(std::span<const uint8_t> file);
DecodedImage ReadJpeg(std::span<const uint8_t> file);
// The part of a reduction by `factor` that JPEG's DCT scaling does (1, 2 or 4; divides it).
int DctScaleFor(int factor);
DecodedImage ReadTiff(std::span<const uint8_t> file);
DecodedImage ReadBmp(std::span<const uint8_t> file);
DecodedImage ReadGif(std::span<const uint8_t> file);
DecodedImage ReadWebp(std::span<const uint8_t> file);
DecodedImage ReadPcx(std::span<const uint8_t> file);
// `page` counts from 1; the page is rendered at `dpi` dots per inch.
DecodedImage ReadPdfPage(std::span<const uint8_t> file, int page, double dpi);

}  // namespace image_import
