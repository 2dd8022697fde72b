// The import as the command line and the window ask for it.
#pragma once
#include <filesystem>
#include <string>

#include "front/command_line.h"

namespace front {

// The import's readers and the libraries behind them, loaded only when an import runs.
inline constexpr const char* kImportModule = "grafmess-import.so";

// grafmess --import: writes the picture and prints its one line ("NAME.PCX X1,Y1 ... X4,Y4"),
// or one line on standard error; the exit status.
int RunImport(const Options& options);

// A file dropped on the window, imported whole in 16 colours into the program's folder. The
// window title to show for a while: the name it was written under, or why not.
std::string ImportDroppedFile(const std::filesystem::path& file,
                              const std::filesystem::path& folder);

}  // namespace front
