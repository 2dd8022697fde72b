// A PDF page through poppler-cpp, rendered on white at the resolution asked for.
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "import/readers.h"

namespace image_import {
namespace {

constexpr double kPointsPerInch = 72.0;

// poppler reports damaged files on standard error by itself; the import says why in one line.
void Quiet(const std::string&, void*) {}

}  // namespace

DecodedImage ReadPdfPage(std::span<const uint8_t> file, int page_number, double dpi) {
  poppler::set_debug_error_function(Quiet, nullptr);
  if (file.size() > static_cast<size_t>(INT_MAX)) throw ImportFailure("the PDF file is too large");
  std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(
      reinterpret_cast<const char*>(file.data()), static_cast<int>(file.size())));
  if (!document) throw ImportFailure("damaged PDF file");
  if (document->is_locked()) throw ImportFailure("the PDF file is protected by a password");
  const int pages = document->pages();
  if (page_number < 1 || page_number > pages) {
    throw ImportFailure("the PDF file has no page " + std::to_string(page_number) + " (it has " +
                        std::to_string(pages) + ")");
  }
  std::unique_ptr<poppler::page> page(document->create_page(page_number - 1));
  if (!page) throw ImportFailure("damaged PDF page " + std::to_string(page_number));
  const poppler::rectf box = page->page_rect();
  const bool turned = page->orientation() == poppler::page::landscape ||
                      page->orientation() == poppler::page::seascape;
  const double width_pt = turned ? box.height() : box.width();
  const double height_pt = turned ? box.width() : box.height();
  const int64_t width = std::llround(width_pt * dpi / kPointsPerInch);
  const int64_t height = std::llround(height_pt * dpi / kPointsPerInch);
  // The size is the resolution's doing: say which one, and what gives a smaller page.
  CheckDimensions(
      width, height,
      " at " + std::to_string(std::lround(dpi)) + " dpi; a smaller --page-dpi renders fewer");
  poppler::page_renderer renderer;
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  renderer.set_image_format(poppler::image::format_argb32);
  const poppler::image rendered = renderer.render_page(page.get(), dpi, dpi);
  if (!rendered.is_valid()) throw ImportFailure("the PDF page cannot be rendered");
  DecodedImage image = WhiteImage(rendered.width(), rendered.height());
  const char* data = rendered.const_data();
  for (int y = 0; y < image.height; ++y) {
    // argb32 rows hold 32-bit words 0xAARRGGBB, in memory B, G, R, A; the paper is opaque.
    const auto* row =
        reinterpret_cast<const uint8_t*>(data + static_cast<size_t>(y) * rendered.bytes_per_row());
    uint8_t* out = image.Row(y);
    for (int x = 0; x < image.width; ++x) {
      const uint8_t alpha = row[x * 4 + 3];
      out[x * 3] = OnWhite(row[x * 4 + 2], alpha);
      out[x * 3 + 1] = OnWhite(row[x * 4 + 1], alpha);
      out[x * 3 + 2] = OnWhite(row[x * 4], alpha);
    }
  }
  return image;
}

}  // namespace image_import
