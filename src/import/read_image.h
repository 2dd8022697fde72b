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

// An image file's bytes: read into memory, or, when large, mapped, so that a reader going
// through it from the start can let go of what it has passed.
class ImageFile {
 public:
  ImageFile() = default;
  explicit ImageFile(std::vector<uint8_t> bytes) : read_(std::move(bytes)) {}
  ImageFile(ImageFile&& other) noexcept;
  ImageFile& operator=(ImageFile&&) = delete;
  ~ImageFile();
  static ImageFile Mapped(const uint8_t* data, size_t size);

  std::span<const uint8_t> bytes() const {
    return mapped_ != nullptr ? std::span<const uint8_t>(mapped_, mapped_size_) : read_;
  }

 private:
  std::vector<uint8_t> read_;
  const uint8_t* mapped_ = nullptr;
  size_t mapped_size_ = 0;
};

// The whole file; throws ImportFailure when it cannot be read or is empty.
ImageFile ReadImageFile(const std::filesystem::path& path);

// A reader that has gone through `file` up to `offset` and will not look back says so: the
// part of a mapped file before it leaves memory. Nothing happens to bytes read into memory.
void PassedBefore(std::span<const uint8_t> file, size_t offset);
// The same for the bytes from `begin` to `end`, for a reader that goes through the file in
// another order. Should the reader look there again, the bytes come back from the file.
void Passed(std::span<const uint8_t> file, size_t begin, size_t end);

}  // namespace image_import
