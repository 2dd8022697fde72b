// The bounded reader of regular files: what it refuses, and a file that is not the size it says.
#include "hw/host_file_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dos_test_folder.h"

namespace {

using hw::host::Links;
using hw::host::ReadOutcome;

ReadOutcome Read(const std::string& path, uint64_t limit, Links links, std::string& text) {
  int error_number = 0;
  return hw::host::ReadRegularFile(AT_FDCWD, path, limit, links, text, error_number);
}

TEST(ReadRegularFile, ReadsUpToTheLimitAndRefusesWhatIsNoRegularFile) {
  hw_test::TempFolder folder;
  folder.Write("four", "1234");
  const std::string four = (folder.path() / "four").string();
  std::filesystem::create_symlink(four, folder.path() / "link");
  const std::string link = (folder.path() / "link").string();
  ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0644), 0);
  const struct {
    std::string path;
    uint64_t limit;
    Links links;
    ReadOutcome outcome;
    std::string text;
  } cases[] = {
      {four, 4, Links::kRefuse, ReadOutcome::kRead, "1234"},
      {four, 3, Links::kRefuse, ReadOutcome::kTooLarge, ""},
      {link, 4, Links::kFollow, ReadOutcome::kRead, "1234"},
      {link, 4, Links::kRefuse, ReadOutcome::kNotRegular, ""},
      {(folder.path() / "fifo").string(), 4, Links::kFollow, ReadOutcome::kNotRegular, ""},
      {folder.path().string(), 4, Links::kFollow, ReadOutcome::kNotRegular, ""},
      {"/dev/zero", 4, Links::kFollow, ReadOutcome::kNotRegular, ""},
      {(folder.path() / "missing").string(), 4, Links::kFollow, ReadOutcome::kCannotOpen, ""},
  };
  for (const auto& c : cases) {
    std::string text = "left over";
    EXPECT_EQ(Read(c.path, c.limit, c.links, text), c.outcome) << c.path << " " << c.limit;
    EXPECT_EQ(text, c.text) << c.path;
  }
}

// A file whose size says 0 and that holds more (as the kernel's own files do) is read to its end,
// and still not past the limit.
TEST(ReadRegularFile, TheBytesCountNotTheSizeTheFileGives) {
  std::string text;
  ASSERT_EQ(Read("/proc/self/status", 1 << 20, Links::kFollow, text), ReadOutcome::kRead);
  EXPECT_NE(text.find("Name:"), std::string::npos);
  EXPECT_EQ(Read("/proc/self/status", 8, Links::kFollow, text), ReadOutcome::kTooLarge);
  EXPECT_TRUE(text.empty());
}

// What the opened file said of itself goes to the caller, to set against what was read.
TEST(ReadRegularFile, TellsWhatTheOpenedFileSaidOfItself) {
  hw_test::TempFolder folder;
  folder.Write("four", "1234");
  ASSERT_EQ(chmod((folder.path() / "four").c_str(), 0640), 0);
  std::string text;
  int error_number = 0;
  struct stat opened {};
  ASSERT_EQ(hw::host::ReadRegularFile(AT_FDCWD, (folder.path() / "four").string(), 4,
                                      Links::kRefuse, text, error_number, &opened),
            ReadOutcome::kRead);
  EXPECT_EQ(opened.st_size, 4);
  EXPECT_EQ(opened.st_mode & 07777, 0640u);
}

}  // namespace
