// The drive's listing: read once, kept while the folder stays as it is, and following what
// others change in the folder, with aliases that stay put while other files come and go.
#include "hw/dos_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "dos_test_folder.h"
#include "hw/dos_drive.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The drive reads its folder at the first call that needs the listing, not when it is made.
class DosFolderTest : public ::testing::Test {
 protected:
  hw_test::TempFolder folder;
  hw::DosDrive drive{folder.path()};
};

TEST_F(DosFolderTest, ChangesFromOutsideAreSeenByTheNextCall) {
  folder.Write("A.PCX", "a");
  EXPECT_EQ(drive.Listing(), (Pairs{{"A.PCX", "A.PCX"}}));
  folder.Write("b.pcx", "bb");
  hw::DosDirEntry entry;
  ASSERT_EQ(drive.FindFirst("B.PCX", hw::kAttrAllFiles, entry), hw::DosError::kNone);
  EXPECT_EQ(entry.size, 2u);
  folder.Write("b.pcx", "bbbb");  // written over in place: the size is seen anew
  ASSERT_EQ(drive.FindFirst("B.PCX", hw::kAttrAllFiles, entry), hw::DosError::kNone);
  EXPECT_EQ(entry.size, 4u);
  std::filesystem::remove(folder.path() / "A.PCX");
  std::filesystem::create_directory(folder.path() / "D.PCX");
  EXPECT_EQ(drive.Listing(), (Pairs{{"B.PCX", "b.pcx"}}));
  int handle = -1;
  EXPECT_EQ(drive.Open("A.PCX", hw::DosAccess::kRead, handle), hw::DosError::kFileNotFound);
  ASSERT_EQ(chmod((folder.path() / "b.pcx").c_str(), 0444), 0);
  ASSERT_EQ(drive.FindFirst("B.PCX", hw::kAttrAllFiles, entry), hw::DosError::kNone);
  EXPECT_EQ(entry.attributes & hw::kAttrReadOnly, hw::kAttrReadOnly);
}

// The inotify descriptors this process holds.
int Watches() {
  int count = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error) == "anon_inode:inotify") ++count;
  }
  return count;
}

// Ending a watch costs a pause in the kernel: a small folder is scanned anew at every read and
// never watched; a large one is watched once its scans come to some thousands of entries. Both
// see every change from outside.
TEST_F(DosFolderTest, OnlyLargeFoldersAreWatched) {
  const int before = Watches();
  for (int i = 0; i < 3; ++i) {
    folder.Write("A.PCX", std::string(i + 1, 'a'));
    hw::DosDirEntry entry;
    ASSERT_EQ(drive.FindFirst("A.PCX", hw::kAttrAllFiles, entry), hw::DosError::kNone);
    EXPECT_EQ(entry.size, i + 1u);
  }
  EXPECT_EQ(Watches(), before);

  hw_test::TempFolder large;
  for (int i = 0; i < 4096; ++i) large.Write("F" + std::to_string(i) + ".PCX", "");
  hw::DosDrive large_drive{large.path()};
  EXPECT_EQ(large_drive.Listing().size(), 4096u);
  EXPECT_EQ(Watches(), before);
  large.Write("NEW.PCX", "n");  // before the watch: seen by the read that sets it up
  EXPECT_EQ(large_drive.Listing().size(), 4097u);
  EXPECT_EQ(Watches(), before + 1);
  large.Write("NEW.PCX", "new");  // and after it, through the watch
  hw::DosDirEntry entry;
  ASSERT_EQ(large_drive.FindFirst("NEW.PCX", hw::kAttrAllFiles, entry), hw::DosError::kNone);
  EXPECT_EQ(entry.size, 3u);
  std::filesystem::remove(large.path() / "F0.PCX");
  EXPECT_EQ(large_drive.Listing().size(), 4096u);
}

TEST_F(DosFolderTest, AliasesStayWhileOtherFilesComeAndGo) {
  folder.Write("messung 1.pcx", "1");
  folder.Write("messung 2.pcx", "2");
  EXPECT_EQ(drive.Listing(),
            (Pairs{{"MESSUN~1.PCX", "messung 1.pcx"}, {"MESSUN~2.PCX", "messung 2.pcx"}}));
  // A newcomer gets the next free number, even where its byte order comes first.
  folder.Write("messung 0.pcx", "0");
  EXPECT_EQ(drive.Listing(), (Pairs{{"MESSUN~1.PCX", "messung 1.pcx"},
                                    {"MESSUN~2.PCX", "messung 2.pcx"},
                                    {"MESSUN~3.PCX", "messung 0.pcx"}}));
  // A file of a valid name that an alias already stands for gets an alias itself.
  folder.Write("MESSUN~2.PCX", "x");
  EXPECT_EQ(drive.Listing(), (Pairs{{"MESSUN~1.PCX", "messung 1.pcx"},
                                    {"MESSUN~2.PCX", "messung 2.pcx"},
                                    {"MESSUN~3.PCX", "messung 0.pcx"},
                                    {"MESSUN~4.PCX", "MESSUN~2.PCX"}}));
  // A freed number goes to the first newcomer in byte order.
  std::filesystem::remove(folder.path() / "messung 1.pcx");
  folder.Write("messung 9.pcx", "9");
  folder.Write("messung 8.pcx", "8");
  EXPECT_EQ(drive.Listing(), (Pairs{{"MESSUN~1.PCX", "messung 8.pcx"},
                                    {"MESSUN~2.PCX", "messung 2.pcx"},
                                    {"MESSUN~3.PCX", "messung 0.pcx"},
                                    {"MESSUN~4.PCX", "MESSUN~2.PCX"},
                                    {"MESSUN~5.PCX", "messung 9.pcx"}}));
  // A drive that sees the folder first numbers in the byte order of the host names.
  hw::DosDrive fresh(folder.path());
  EXPECT_EQ(fresh.Listing(), (Pairs{{"MESSUN~1.PCX", "messung 0.pcx"},
                                    {"MESSUN~2.PCX", "MESSUN~2.PCX"},
                                    {"MESSUN~3.PCX", "messung 2.pcx"},
                                    {"MESSUN~4.PCX", "messung 8.pcx"},
                                    {"MESSUN~5.PCX", "messung 9.pcx"}}));
}

TEST_F(DosFolderTest, NationalCapitalsAreNamesOfTheirOwn) {
  folder.Write("M\xC3\x9CLLER.DAT", "m");
  folder.Write("\xC3\xA4rger.pcx", "a");
  EXPECT_EQ(drive.Listing(),
            (Pairs{{"M\x9ALLER.DAT", "M\xC3\x9CLLER.DAT"}, {"\x8ERGER.PCX", "\xC3\xA4rger.pcx"}}));
  int handle = -1;
  ASSERT_EQ(drive.Create("\x99L.DAT", handle), hw::DosError::kNone);
  EXPECT_EQ(drive.Close(handle), hw::DosError::kNone);
  EXPECT_TRUE(folder.Exists("\xC3\x96L.DAT"));
  ASSERT_EQ(drive.Open("m\x81ller.dat", hw::DosAccess::kRead, handle), hw::DosError::kNone);
  EXPECT_EQ(drive.Close(handle), hw::DosError::kNone);
}

// A host file that kept an alias while its own name was taken is not the file of that name when
// the name comes free: making or renaming to that name never replaces it.
TEST_F(DosFolderTest, AFileUnderAnAliasIsNotReplacedUnderItsHostName) {
  folder.Write("bild1.dat", "first");
  EXPECT_EQ(drive.Listing(), (Pairs{{"BILD1.DAT", "bild1.dat"}}));
  folder.Write("BILD1.DAT", "copied in");
  EXPECT_EQ(drive.Listing(), (Pairs{{"BILD1.DAT", "bild1.dat"}, {"BILD1~1.DAT", "BILD1.DAT"}}));
  std::filesystem::remove(folder.path() / "bild1.dat");
  EXPECT_EQ(drive.Listing(), (Pairs{{"BILD1~1.DAT", "BILD1.DAT"}}));
  folder.Write("T.$$$", "table");
  int handle = -1;
  EXPECT_EQ(drive.Create("BILD1.DAT", handle), hw::DosError::kAccessDenied);
  EXPECT_EQ(drive.CreateNew("BILD1.DAT", handle), hw::DosError::kFileExists);
  EXPECT_EQ(drive.Rename("T.$$$", "BILD1.DAT"), hw::DosError::kAccessDenied);
  EXPECT_EQ(folder.Read("BILD1.DAT"), "copied in");
  EXPECT_EQ(folder.Read("T.$$$"), "table");
}

// Without inotify the folder's time decides: a folder time older than the scan proves the
// listing current (a file written over in place keeps its old size there), and a change of
// the folder brings a new scan.
TEST_F(DosFolderTest, WithoutAWatchTheFolderTimeTellsChanges) {
  folder.Write("A.PCX", "a");
  hw::dos::Folder unwatched(folder.path(), false);
  const timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, folder.path().c_str(), long_ago, 0), 0);
  ASSERT_EQ(unwatched.Files().size(), 1u);
  folder.Write("A.PCX", "aaa");
  EXPECT_EQ(unwatched.Files()[0].size, 1u);
  folder.Write("B.PCX", "b");
  ASSERT_EQ(unwatched.Files().size(), 2u);
  EXPECT_EQ(unwatched.Files()[0].size, 3u);
  EXPECT_EQ(unwatched.Find("b.pcx")->host_name, "B.PCX");
}

}  // namespace
