#include "front/import_command.h"

#include <unistd.h>

#include <chrono>
#include <iostream>

#include "front/module_loader.h"
#include "hw/exit_status.h"
#include "import/import.h"

// Linked into a program that carries the import itself (the tests do); the program takes it from
// its module instead, so that runs without an import never map the readers' libraries.
extern "C" void grafmess_import_image(const import::ImportRequest& request,
                                      import::ImportResult& result) __attribute__((weak));

namespace front {
namespace {

// A progress line is shown only for imports that take longer than this.
constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr const char* kClearToEnd = "\033[K";

std::string CornerText(const import::ImportResult& result) {
  std::string text = result.dos_name;
  for (const import::PixelPosition& p : result.corners) {
    text += " " + std::to_string(p.column) + "," + std::to_string(p.row);
  }
  return text;
}

// The import's code, loaded on the first import; nullptr with the reason in `error`.
// (Named without its namespace: the formatter takes a line that starts with "import" for a
// module import.)
using import::ImportEntry;
ImportEntry FindImport(std::string& error) {
  if (grafmess_import_image != nullptr) return grafmess_import_image;
  static ImportEntry loaded = nullptr;
  if (loaded == nullptr) {
    loaded =
        reinterpret_cast<ImportEntry>(LoadModuleEntry(kImportModule, import::kImportEntry, error));
  }
  return loaded;
}

}  // namespace

int RunImport(const Options& options) {
  const ImportOptions& o = options.import;
  std::error_code error;
  const std::filesystem::path folder = options.dir.empty() ? "." : options.dir;
  if (!std::filesystem::is_directory(folder, error)) {
    std::cerr << "grafmess: no such folder: " << options.dir << "\n";
    return hw::kExitUsage;
  }
  std::string load_error;
  const import::ImportEntry import_image = FindImport(load_error);
  if (import_image == nullptr) {
    std::cerr << "grafmess: cannot load the import: " << load_error << "\n";
    return hw::kExitFailed;
  }
  const auto start = std::chrono::steady_clock::now();
  import::ImportRequest request{o.image,   folder,   o.corners, o.page,  o.page_dpi,
                                o.colours, o.dither, o.output,  o.force, nullptr};
  // The progress line is for a person at a terminal; scripts read one line on each stream.
  bool shown = false;
  if (isatty(STDERR_FILENO) != 0) {
    request.progress = [&](const char* stage) {
      if (std::chrono::steady_clock::now() - start <= kQuietTime) return;
      std::cerr << "\rgrafmess: " << o.image << ": " << stage << "..." << kClearToEnd << std::flush;
      shown = true;
    };
  }
  import::ImportResult result;
  import_image(request, result);
  if (shown) std::cerr << "\r" << kClearToEnd;
  switch (result.status) {
    case import::ImportStatus::kWritten:
      std::cout << CornerText(result) << "\n";
      return hw::kExitOk;
    case import::ImportStatus::kBadName:
      std::cerr << "grafmess: " << result.reason << "\n";
      return hw::kExitUsage;
    case import::ImportStatus::kUnusable:
      std::cerr << "grafmess: " << o.image << ": " << result.reason << "\n";
      return hw::kExitUnusableImage;
    case import::ImportStatus::kNotWritten:
      break;
  }
  std::cerr << "grafmess: " << result.reason << "\n";
  return hw::kExitFailed;
}

std::string ImportDroppedFile(const std::filesystem::path& file,
                              const std::filesystem::path& folder) {
  import::ImportRequest request;
  request.image = file;
  request.folder = folder;
  std::string load_error;
  const import::ImportEntry import_image = FindImport(load_error);
  if (import_image == nullptr) {
    return "GRAFMESS - " + file.filename().string() +
           " not imported: cannot load the import: " + load_error;
  }
  import::ImportResult result;
  import_image(request, result);
  if (result.status == import::ImportStatus::kWritten) {
    return "GRAFMESS - " + file.filename().string() + " imported as " + result.dos_name;
  }
  return "GRAFMESS - " + file.filename().string() + " not imported: " + result.reason;
}

}  // namespace front
