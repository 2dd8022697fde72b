// The import as the command line and the window ask for it.
#pragma once
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "front/command_line.h"
#include "hw/dos_drive.h"
#include "import/import.h"

namespace front {

// The import's readers and the libraries behind them, loaded only when an import runs.
inline constexpr const char* kImportModule = "grafmess-import.so";

// grafmess --import: prints the picture's one line ("NAME.PCX X1,Y1 ... X4,Y4") and then puts
// the picture in place, or writes one line on standard error and nothing else; the exit status.
int RunImport(const Options& options);

// How the chart is found in the image, as --corners says it.
struct CornerChoice {
  std::optional<std::array<double, 8>> corners;
  ImportOptions::Corners word = ImportOptions::Corners::kUnsaid;
};

// The corners a script or --corners gives ("X1,Y1,...,X4,Y4", "auto" or "whole"); nothing for
// any other text.
std::optional<CornerChoice> ParseCornerChoice(const std::string& text);

// An import into a running program's folder (a drop, a script's import line).
struct FolderImport {
  bool put = false;
  std::string dos_name;  // NAME.PCX as the program lists it, once put
  std::string text;      // the name as the host spells it, or why not
  // The corners used, as a script line gives them again: the frame's numbers with two
  // decimals, or "whole".
  std::string corners;
  bool busy = false;  // not put: another import held the folder's names all the while
};

// Imports `file` in 16 colours under the first free name of its series.
FolderImport ImportIntoFolder(const std::filesystem::path& file, hw::DosDrive& drive,
                              const CornerChoice& choice);

// The request of a folder import of `file` (no drive given yet).
image_import::ImportRequest FolderRequest(const std::filesystem::path& file,
                                          const CornerChoice& choice);

// Puts a picture imported elsewhere (`result`, its picture prepared on the folder) as
// ImportIntoFolder does, waiting at most `wait` for another import that holds the folder's
// names.
FolderImport PutImport(image_import::ImportResult& result, hw::DosDrive& drive,
                       const CornerChoice& choice, std::chrono::milliseconds wait);

// Why a picture whose preparation failed with `error_number` is not written, under the name it
// would have had.
std::string PreparedFailure(image_import::ImportResult& result, hw::DosDrive& drive,
                            int error_number);

// The entries a window opens an image with for the corner view and imports from what it decoded;
// nothing, with the reason in `error`, when the import cannot be loaded. They may be called on
// any thread once found.
struct ViewEntries {
  image_import::OpenEntry open = nullptr;
  image_import::ImportDecodedEntry import_decoded = nullptr;
  image_import::StopRenderingEntry stop = nullptr;
};
std::optional<ViewEntries> FindViewEntries(std::string& error);

// The window title after a drop of `file`.
std::string DropTitleText(const std::filesystem::path& file, const FolderImport& outcome);

}  // namespace front
