// Every fuzz seed and every finding kept from fuzzing runs again through the fuzz target's
// own entry, so a mended fault stays mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "pcx_readers.h"
#include "support/fuzz_inputs.h"
#include "support/temp_folder.h"

namespace {

void Replay(const std::vector<std::filesystem::path>& files) {
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    fuzzing::RunPcxReaders(test::ReadBytes(file));
  }
}

TEST(FuzzInputs, SeedsRunThroughEveryReader) {
  const auto seeds = test::FuzzInputs("corpus");
  ASSERT_FALSE(seeds.empty());
  Replay(seeds);
}

TEST(FuzzInputs, KeptFindingsRunThroughEveryReader) {
  Replay(test::FuzzInputs("regressions"));
}

}  // namespace
