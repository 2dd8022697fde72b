// The import: any image in, a 640x480 PCX picture the program shows, calibrates and measures
// out, written into the program's folder under a DOS name.
#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "import/layout.h"

namespace import {

struct ImportRequest {
  std::filesystem::path image;
  std::filesystem::path folder;
  std::optional<std::array<double, 8>> corners;  // X1,Y1 .. X4,Y4: TL, TR, BR, BL
  int page = 1;
  double page_dpi = 150;
  int colours = 16;  // 16 or 2
  bool dither = false;
  std::string output;  // the DOS base name; empty: derived from the image's name, made unique
  bool force = false;
  // Told what is being done; the caller decides whether it is shown.
  std::function<void(const char* stage)> progress;
};

enum class ImportStatus { kWritten, kBadName, kUnusable, kNotWritten };

struct ImportResult {
  ImportStatus status = ImportStatus::kUnusable;
  std::string dos_name;  // NAME.PCX as the host spells it (UTF-8), once written
  std::array<PixelPosition, 4> corners{};
  std::string reason;  // why not, for the message
};

ImportResult ImportImage(const ImportRequest& request);

// The import's module is found by this entry point.
using ImportEntry = void (*)(const ImportRequest& request, ImportResult& result);
inline constexpr const char* kImportEntry = "grafmess_import_image";

}  // namespace import

extern "C" void grafmess_import_image(const import::ImportRequest& request,
                                      import::ImportResult& result);
