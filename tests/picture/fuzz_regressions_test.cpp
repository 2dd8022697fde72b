// Every fuzz seed and every finding kept from fuzzing runs again through the fuzz target's
// own entry, so a mended fault stays mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "pcx_readers.h"

namespace {

const std::filesystem::path kFuzzFolder = std::filesystem::path(GRAFMESS_FUZZ_DIR);

std::vector<std::filesystem::path> Inputs(const char* folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kFuzzFolder / folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "README.md") {
      files.push_back(entry.path());
    }
  }
  return files;
}

void Replay(const std::vector<std::filesystem::path>& files) {
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    fuzzing::RunPcxReaders(bytes);
  }
}

TEST(FuzzInputs, SeedsRunThroughEveryReader) {
  const auto seeds = Inputs("corpus");
  ASSERT_FALSE(seeds.empty());
  Replay(seeds);
}

TEST(FuzzInputs, KeptFindingsRunThroughEveryReader) {
  Replay(Inputs("regressions"));
}

}  // namespace
