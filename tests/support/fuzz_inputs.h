// The seeds and the kept findings of a fuzz target, for the tests that replay them.
#pragma once
#include <filesystem>
#include <vector>

namespace test {

// The files of fuzz/`folder`, README.md aside.
inline std::vector<std::filesystem::path> FuzzInputs(const char* folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(GRAFMESS_FUZZ_DIR) / folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "README.md") {
      files.push_back(entry.path());
    }
  }
  return files;
}

}  // namespace test
