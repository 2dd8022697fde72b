// Any image the import takes, told apart by its first bytes rather than by its name.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "import/decoded_image.h"

namespace image_import {

struct PageChoice {
  int page = 1;      // of a PDF, from 1
  double dpi = 150;  // a PDF page's rendering resolution
};

// Decodes the bytes of an image file; throws ImportFailure with the reason.
DecodedImage DecodeImage(std::span<const uint8_t> file, const PageChoice& choice);

// The whole file; throws ImportFailure when it cannot be read or is empty.
std::vector<uint8_t> ReadImageFile(const std::filesystem::path& path);

}  // namespace image_import
