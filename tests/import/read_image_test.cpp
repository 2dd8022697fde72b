// Reading the image file the person names.
#include "import/read_image.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "import/decoded_image.h"
#include "support/temp_folder.h"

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

// A 24-bit BMP of width x height, grey, written a row at a time.
void WriteGreyBmp(const std::filesystem::path& path, uint32_t width, uint32_t height) {
  const uint32_t stride = (width * 3 + 3) / 4 * 4;
  const uint32_t pixels = stride * height;
  std::vector<uint8_t> header(54, 0);
  auto put = [&](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) header[at + size_t(i)] = uint8_t(value >> (8 * i));
  };
  header[0] = 'B', header[1] = 'M';
  put(2, 54 + pixels, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, width, 4);
  put(22, height, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, pixels, 4);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
  const std::vector<char> row(stride, char(0x80));
  for (uint32_t y = 0; y < height; ++y) out.write(row.data(), std::streamsize(row.size()));
}

// A large file is mapped, not read; cut short by another program after that, its lost pages
// would end the process at the first touch. The import refuses it instead, and goes on.
TEST(ReadImageFile, AMappedFileCutShortWhileItIsDecodedIsRefused) {
  const std::filesystem::path folder = test::FreshTestFolder("grafmess-shrink-");
  const std::filesystem::path image = folder / "large.bmp";
  WriteGreyBmp(image, 4800, 4800);  // 69 MB, over the size that is read into memory
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGBUS, nullptr, &before), 0);
  {
    const image_import::ImageFile file = image_import::ReadImageFile(image);
    ASSERT_EQ(truncate(image.c_str(), 1 << 20), 0);
    try {
      image_import::DecodeImage(file.bytes(), {});
      ADD_FAILURE() << "decoded";
    } catch (const image_import::ImportFailure& failure) {
      EXPECT_STREQ(failure.what(), "the file shrank while it was read");
    }
  }
  // Left whole, the same file decodes, and the handler before the decoding is back.
  WriteGreyBmp(image, 4800, 4800);
  {
    const image_import::ImageFile file = image_import::ReadImageFile(image);
    EXPECT_NO_THROW(image_import::DecodeImage(file.bytes(), {}));
  }
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGBUS, nullptr, &now), 0);
  EXPECT_EQ(reinterpret_cast<void*>(now.sa_handler), reinterpret_cast<void*>(before.sa_handler));
  std::filesystem::remove_all(folder);
}

}  // namespace
