/*
 * Checks typed base names and derives one from an image's file name; derived names must pass the
 * same check, else the fallback is used.
 */
#include "import/output_name.h"

#include "hw/dos_drive.h"
#include "hw/dos_names.h"

namespace image_import {
namespace {

constexpr size_t kBaseChars = 8;
constexpr std::string_view kExtension = ".PCX";
constexpr const char* kFallbackBase = "BILD";

}  // namespace

bool IsPictureBaseName(std::string_view name) {
  // A dot is refused here because the extension is added before the DOS check.
  return !name.empty() && name.size() <= kBaseChars && name.find('.') == std::string_view::npos &&
         hw::IsValidDosName(std::string(name) + std::string(kExtension));
}

std::string DosBaseName(std::string_view host_text) {
  return hw::dos::Upper(hw::dos::DosCharsOfHost(host_text));
}

std::string DerivedBaseName(const std::filesystem::path& image) {
  std::string base;
  for (const char c : hw::dos::DosCharsOfHost(image.stem().string())) {
    // Counts kept characters, so skipped ones use up no place.
    if (base.size() == kBaseChars) break;
    if (hw::dos::IsNameChar(static_cast<unsigned char>(c))) base += c;
  }
  base = hw::dos::Upper(base);
  return IsPictureBaseName(base) ? base : kFallbackBase;
}

}  // namespace image_import
