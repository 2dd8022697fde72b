// The formats whose libraries the browser build lacks: the page decodes them with the
// browser's own decoders and hands the import their pixels, so these readers only refuse.
#include "import/readers.h"

namespace image_import {
namespace {

[[noreturn]] void DecodedByThePage(const char* format) {
  throw ImportFailure(std::string(format) + " images are decoded by the page, not here");
}

}  // namespace

DecodedImage ReadJpeg(std::span<const uint8_t>) {
  DecodedByThePage("JPEG");
}
int DctScaleFor(int) {
  return 1;
}
DecodedImage ReadTiff(std::span<const uint8_t>) {
  DecodedByThePage("TIFF");
}
DecodedImage ReadWebp(std::span<const uint8_t>) {
  DecodedByThePage("WebP");
}
DecodedImage ReadPdfPage(std::span<const uint8_t>, int, double) {
  DecodedByThePage("PDF");
}

}  // namespace image_import
