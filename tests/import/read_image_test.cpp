// Reading the image file the person names.
#include "import/read_image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "import/decoded_image.h"

namespace {

// A file that holds less than the size it gave when it was opened was cut short while it was
// read. A kernel file stands in for one: it says 4096 bytes and holds a few.
TEST(ReadImageFile, AFileThatShrankWhileItWasReadIsRefused) {
  const char* const shrinking = "/sys/devices/system/cpu/online";
  struct stat info {};
  std::ifstream in(shrinking, std::ios::binary);
  const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (stat(shrinking, &info) != 0 || static_cast<size_t>(info.st_size) <= held.size()) {
    GTEST_SKIP() << shrinking << " is not there, or holds what its size says";
  }
  try {
    image_import::ReadImageFile(shrinking);
    ADD_FAILURE() << "read";
  } catch (const image_import::ImportFailure& failure) {
    EXPECT_STREQ(failure.what(), "the file shrank while it was read");
  }
}

}  // namespace
