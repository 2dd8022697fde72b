// Runs `grafmess --import ...` in a folder and keeps what it printed, outside that folder so
// that a check of the folder's files sees only what the import wrote.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace import_test {

struct ImportRun {
  int status = -1;
  std::string out, err;
};

// Where the program's standard output goes: a file kept for `out`, a full device, nowhere
// (closed), or a pipe that no one reads any more.
enum class Output { kKept, kFull, kClosed, kBrokenPipe };

ImportRun RunGrafmess(const std::filesystem::path& folder, const std::vector<std::string>& args,
                      Output output = Output::kKept);

// In a forked child whose descriptors are set: becomes the program with `args`.
[[noreturn]] void ExecGrafmess(const std::vector<std::string>& args);

// A script for the program: Datei, "Diagramm einlesen", the folder's only picture (shot as
// picture.png), then the Diagramm menu opened (shot as diagramm.png).
inline constexpr const char* kOpenAndShowDiagramm =
    "key Right\nkey Enter\nkey Enter\nshot picture.png\nkey Right\nkey Down\nshot diagramm.png\n";
// The colour of a disabled menu entry, and where "Kalibrieren" stands in diagramm.png.
inline constexpr uint32_t kDisabledEntry = 0xFF5555;
inline constexpr int kCalibrateEntry[4] = {96, 16, 320, 31};

}  // namespace import_test
