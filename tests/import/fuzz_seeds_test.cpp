// The import fuzz target's seeds, one per format, are images the import reads, and they run
// through the fuzz target's own entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "import/read_image.h"
#include "import_readers.h"
#include "support/temp_folder.h"

namespace {

TEST(ImportFuzzSeeds, EachIsAnImageTheImportReads) {
  std::set<std::string> formats;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(GRAFMESS_FUZZ_DIR) / "import_corpus")) {
    SCOPED_TRACE(entry.path().string());
    const std::vector<uint8_t> bytes = test::ReadBytes(entry.path());
    EXPECT_NO_THROW(image_import::DecodeImage(bytes, {1, 72}));
    // Within the fuzz targets' own limits too, so that every format is reached there, in the
    // target of every reader and in its format's own.
    EXPECT_TRUE(fuzzing::RunImportReaders(bytes));
    const std::string format = entry.path().extension().string();
    EXPECT_TRUE(fuzzing::RunImportReaders(bytes, format.substr(1)));
    formats.insert(format);
  }
  EXPECT_EQ(formats, (std::set<std::string>{".bmp", ".gif", ".jpg", ".pcx", ".pdf", ".png", ".tif",
                                            ".webp"}));
}

}  // namespace
