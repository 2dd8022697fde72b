// The import as the command line and the window ask for it.
#pragma once
#include <filesystem>
#include <string>

#include "front/command_line.h"
#include "hw/dos_drive.h"

namespace front {

// The import's readers and the libraries behind them, loaded only when an import runs.
inline constexpr const char* kImportModule = "grafmess-import.so";

// grafmess --import: prints the picture's one line ("NAME.PCX X1,Y1 ... X4,Y4") and then puts
// the picture in place, or writes one line on standard error and nothing else; the exit status.
int RunImport(const Options& options);

// A file dropped on the window, imported whole in 16 colours into the folder the running
// program's drive holds. The window title to show for a while: the name it was written under,
// or why not.
std::string ImportDroppedFile(const std::filesystem::path& file, hw::DosDrive& drive);

}  // namespace front
