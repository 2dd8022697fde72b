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

// The fuzz targets lower the decoded pixels' bound below the seeds' size, so that the seeds, and
// what the search makes of them, go through each reader's reduction as a large image does.
TEST(ImportFuzzSeeds, DecodeReducedUnderALoweredBound) {
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(GRAFMESS_FUZZ_DIR) / "import_corpus")) {
    SCOPED_TRACE(entry.path().string());
    const std::vector<uint8_t> bytes = test::ReadBytes(entry.path());
    const image_import::DecodedImage whole = image_import::DecodeImage(bytes, {1, 72});
    image_import::LimitDecodedPixels(256);
    const image_import::DecodedImage reduced = image_import::DecodeImage(bytes, {1, 72});
    image_import::LimitDecodedPixels(0);
    // An animation's canvas is composed whole and never reduced.
    const int factor = entry.path().filename() == "seed_anim.webp" ? 1 : 2;
    EXPECT_EQ(reduced.factor, factor);
    EXPECT_EQ(reduced.width, (whole.width + factor - 1) / factor);
    EXPECT_EQ(reduced.height, (whole.height + factor - 1) / factor);
    EXPECT_EQ(reduced.source_width, whole.width);
    EXPECT_EQ(reduced.source_height, whole.height);
  }
}

}  // namespace
