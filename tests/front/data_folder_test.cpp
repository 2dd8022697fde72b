/*
 * Checks where the user's data folder lies and how it is filled with the installed pictures on the
 * first start. The location follows from two environment variables, which the tests set for a
 * limited scope. For the filling, a fixture builds an installed folder and a user folder path
 * under one temporary root, and the tests then look at what Seed copied, what it left alone and
 * what it reported. A start picture in the user folder is the sign that the filling has been done.
 */
#include "front/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <utility>

#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace {

using test::ScopedEnv;

TEST(UserDataFolder, XdgDataHomeWhenAbsoluteElseTheHomeDefault) {
  ScopedEnv home("HOME", "/home/anna");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/anna");
    EXPECT_EQ(front::UserDataFolder(), std::filesystem::path("/data/anna/grafmess"));
  }
  // The null pointer stands for an unset variable. It needs the cast because the list's element
  // type can't be deduced from strings and a bare nullptr together.
  for (const char* ignored : {"relative/data", "", static_cast<const char*>(nullptr)}) {
    ScopedEnv xdg("XDG_DATA_HOME", ignored);
    EXPECT_EQ(front::UserDataFolder(), std::filesystem::path("/home/anna/.local/share/grafmess"));
  }
  // With neither variable there is no place to fall back on, so the result is empty instead of a
  // relative path.
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv no_home("HOME", nullptr);
  EXPECT_EQ(front::UserDataFolder(), std::nullopt);
}

class SeedFolder : public testing::Test {
 protected:
  void SetUp() override {
    // The user folder is only named, not created, so that seeding has to make it with all its
    // parents. Each sample holds its own name, which would reveal a mixed-up copy.
    root_ = test::FreshTestFolder("grafmess_seed_");
    data_ = root_ / "share";
    user_ = root_ / "home" / ".local" / "share" / "grafmess";
    std::filesystem::create_directories(data_);
    for (const char* name :
         {"grafmess.pic", "LINEAR.PCX", "LINEAR.txt", "LINEAR-photo.jpg", "LINEAR-photo.txt"}) {
      test::WriteText(data_ / name, std::string("installed ") + name);
    }
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  bool Seed() { return front::SeedFolder(user_, data_, error_); }

  std::filesystem::path root_;
  std::filesystem::path data_;
  std::filesystem::path user_;
  std::string error_;
};

TEST_F(SeedFolder, FirstStartCopiesThePicturesAndKeepsWhatIsThere) {
  ASSERT_TRUE(Seed()) << error_;
  EXPECT_EQ(test::ReadText(user_ / "grafmess.pic"), "installed grafmess.pic");
  EXPECT_EQ(test::ReadText(user_ / "LINEAR.PCX"), "installed LINEAR.PCX");
  EXPECT_EQ(test::ReadText(user_ / "LINEAR-photo.jpg"), "installed LINEAR-photo.jpg");
  for (const char* name : {"LINEAR.txt", "LINEAR-photo.txt"}) {
    EXPECT_FALSE(std::filesystem::exists(user_ / name)) << "only pictures are seeded: " << name;
  }
  EXPECT_TRUE(front::HoldsStartPicture(user_));

  // A changed chart and a removed one stay so while the start picture is there.
  test::WriteText(user_ / "LINEAR.PCX", "mine");
  // The start picture now exists only in capitals, which must still count as present. The test
  // relies on a file system that tells the two spellings apart.
  std::filesystem::remove(user_ / "grafmess.pic");
  test::WriteText(user_ / "GRAFMESS.PIC", "my start picture");
  ASSERT_TRUE(Seed());
  EXPECT_EQ(test::ReadText(user_ / "LINEAR.PCX"), "mine");
  EXPECT_FALSE(std::filesystem::exists(user_ / "grafmess.pic"));
  // Without a start picture the missing files come back, and the user's still stay.
  std::filesystem::remove(user_ / "GRAFMESS.PIC");
  ASSERT_TRUE(Seed());
  EXPECT_EQ(test::ReadText(user_ / "grafmess.pic"), "installed grafmess.pic");
  EXPECT_EQ(test::ReadText(user_ / "LINEAR.PCX"), "mine");
}

// A copy keeps its sample's permissions, whatever the umask: a read-only sample stays read-only.
TEST_F(SeedFolder, ACopyKeepsItsSamplesPermissions) {
  ASSERT_EQ(chmod((data_ / "grafmess.pic").c_str(), 0444), 0);
  ASSERT_EQ(chmod((data_ / "LINEAR.PCX").c_str(), 0604), 0);
  // This mask would turn 0444 into 0440 and 0604 into 0600 if the copies were created with the
  // mode alone.
  const mode_t mask = umask(027);
  const bool seeded = Seed();
  // The mask belongs to the whole process, so it is restored before an assertion can leave the
  // test.
  umask(mask);
  ASSERT_TRUE(seeded) << error_;
  for (const auto& [name, permissions] :
       {std::pair{"grafmess.pic", 0444u}, {"LINEAR.PCX", 0604u}}) {
    struct stat info {};
    ASSERT_EQ(stat((user_ / name).c_str(), &info), 0) << name;
    // The bits for the file type are masked out.
    EXPECT_EQ(info.st_mode & 07777, permissions) << name;
  }
}

// Nothing is written through a link that holds a sample's name, not even one that leads nowhere.
TEST_F(SeedFolder, ALinkHoldingASamplesNameIsKept) {
  std::filesystem::create_directories(user_);
  const std::filesystem::path nowhere = root_ / "nowhere.pcx";
  // The link's target doesn't exist, so a check that follows links would take the name for free.
  std::filesystem::create_symlink(nowhere, user_ / "LINEAR.PCX");
  ASSERT_TRUE(Seed()) << error_;
  EXPECT_TRUE(std::filesystem::is_symlink(user_ / "LINEAR.PCX"));
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  EXPECT_EQ(test::ReadText(user_ / "grafmess.pic"), "installed grafmess.pic");
}

TEST_F(SeedFolder, AFolderThatCannotBeMadeIsReported) {
  // A plain file stands where a parent folder is needed, so creating the path has to fail.
  test::WriteText(root_ / "home", "a file where the folder would go");
  EXPECT_FALSE(Seed());
  EXPECT_NE(error_.find("cannot create"), std::string::npos) << error_;
}

TEST_F(SeedFolder, AStartPictureIsOnlyARegularFile) {
  // Neither a folder nor a link to a real picture counts, whatever the name's spelling.
  std::filesystem::create_directories(user_ / "grafmess.pic");
  EXPECT_FALSE(front::HoldsStartPicture(user_));
  std::filesystem::create_symlink(data_ / "grafmess.pic", root_ / "GrafMess.PIC");
  EXPECT_FALSE(front::HoldsStartPicture(root_));
  test::WriteText(root_ / "GrafMess.pic", "p");
  EXPECT_TRUE(front::HoldsStartPicture(root_));
}

}  // namespace
