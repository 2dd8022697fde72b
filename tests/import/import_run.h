// Runs `grafmess --import ...` in a folder and keeps what it printed, outside that folder so
// that a check of the folder's files sees only what the import wrote.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace import_test {

struct ImportRun {
  int status = -1;
  std::string out, err;
};

ImportRun RunGrafmess(const std::filesystem::path& folder, const std::vector<std::string>& args);

}  // namespace import_test
