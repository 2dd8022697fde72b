// The import as the command line and the window ask for it.
#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "front/command_line.h"
#include "hw/dos_drive.h"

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
};

// Imports `file` in 16 colours under the first free name of its series.
FolderImport ImportIntoFolder(const std::filesystem::path& file, hw::DosDrive& drive,
                              const CornerChoice& choice);

// The window title after a drop of `file`.
std::string DropTitleText(const std::filesystem::path& file, const FolderImport& outcome);

}  // namespace front
