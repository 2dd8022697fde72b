// The script fuzz target's seeds run again through its own entry, and each seed still reads as
// the kind of input it was made for.
#include <gtest/gtest.h>

#include <string>

#include "front/script.h"
#include "script_readers.h"
#include "support/fuzz_inputs.h"
#include "support/temp_folder.h"

namespace {

TEST(ScriptFuzzInputs, SeedsRunThroughBothReaders) {
  const auto seeds = test::FuzzInputs("script_corpus");
  ASSERT_FALSE(seeds.empty());
  for (const auto& file : seeds) {
    SCOPED_TRACE(file.string());
    const auto bytes = test::ReadBytes(file);
    fuzzing::RunScriptReaders(bytes);
    // A seed that no longer reads as a script gives the search a poorer start.
    if (file.extension() == ".txt") {
      std::string error;
      EXPECT_TRUE(front::ParseScript(test::ReadText(file), file.filename().string(), error))
          << error;
    }
  }
}

}  // namespace
