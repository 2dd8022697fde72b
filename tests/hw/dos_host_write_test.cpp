// The host side's whole-file writes into the drive's folder: prepared out of sight, then put in
// place as new, under the first free name of a series, or in place of a file.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos_test_folder.h"
#include "hw/dos_drive.h"
#include "support/drive_faults.h"

namespace {

using hw::Placement;
using hw::PutOutcome;

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::vector<std::string> HostNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class HostWrite : public ::testing::Test {
 protected:
  hw::PreparedFile Prepared(std::string_view text) {
    hw::PreparedFile file;
    EXPECT_EQ(drive.Prepare(Bytes(text), file), 0);
    EXPECT_TRUE(file.ready());
    return file;
  }
  PutOutcome Put(std::string_view text, std::string_view name, Placement placement) {
    hw::PreparedFile file = Prepared(text);
    int error_number = 0;
    const PutOutcome outcome = drive.Commit(file, name, placement, error_number);
    EXPECT_EQ(error_number, 0) << name;
    return outcome;
  }

  hw_test::TempFolder folder;
  hw::DosDrive drive{folder.path()};
};

TEST_F(HostWrite, APreparedFileIsSeenOnlyOnceCommittedAndLeavesNothingWhenDropped) {
  {
    hw::PreparedFile dropped = Prepared("never named");
    EXPECT_TRUE(drive.Listing().empty());
    hw::PreparedFile abandoned = Prepared("abandoned");
    abandoned.Abandon();
    EXPECT_FALSE(abandoned.ready());
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

  hw::PreparedFile file = Prepared("picture");
  int error_number = 0;
  ASSERT_EQ(drive.Commit(file, "Bild.pcx", Placement::kNew, error_number), PutOutcome::kPut);
  EXPECT_FALSE(file.ready());
  EXPECT_EQ(HostNames(folder.path()), std::vector<std::string>{"BILD.PCX"});
  EXPECT_EQ(folder.Read("BILD.PCX"), "picture");
  EXPECT_EQ(drive.Listing(),
            (std::vector<std::pair<std::string, std::string>>{{"BILD.PCX", "BILD.PCX"}}));
  // A new file is made as any new file is: 0666 less the umask.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat info {};
  ASSERT_EQ(stat((folder.path() / "BILD.PCX").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
}

// Whatever holds the name, a new file leaves it alone; folders, links and pipes are no file
// to replace either, and the prepared file stays for another try.
TEST_F(HostWrite, ANewFileNeverTakesANameThatIsHeld) {
  folder.Write("bild.pcx", "old");
  folder.Write("Messung vom Mai.pcx", "alias");  // MESSUN~1.PCX
  // B.PCX came while b.pcx held its name and keeps the alias B~1.PCX: its host name is not free
  // for a new B.PCX.
  folder.Write("b.pcx", "b");
  drive.Listing();
  folder.Write("B.PCX", "alias kept");
  drive.Listing();
  std::filesystem::remove(folder.path() / "b.pcx");
  std::filesystem::create_directory(folder.path() / "DIR.PCX");
  std::filesystem::create_symlink(folder.path() / "bild.pcx", folder.path() / "LINK.PCX");
  ASSERT_EQ(mkfifo((folder.path() / "PIPE.PCX").c_str(), 0644), 0);
  const struct {
    const char* name;
    Placement placement;
    PutOutcome outcome;
  } cases[] = {
      {"BILD.PCX", Placement::kNew, PutOutcome::kNameTaken},
      {"MESSUN~1.PCX", Placement::kNew, PutOutcome::kNameTaken},
      {"B.PCX", Placement::kNew, PutOutcome::kNameTaken},
      {"B.PCX", Placement::kReplace, PutOutcome::kNameTaken},
      {"DIR.PCX", Placement::kNew, PutOutcome::kNotAFile},
      {"LINK.PCX", Placement::kNew, PutOutcome::kNotAFile},
      {"PIPE.PCX", Placement::kReplace, PutOutcome::kNotAFile},
      {"LINK.PCX", Placement::kReplace, PutOutcome::kNotAFile},
  };
  const std::vector<std::string> before = HostNames(folder.path());
  hw::PreparedFile file = Prepared("new");
  for (const auto& c : cases) {
    int error_number = 0;
    EXPECT_EQ(drive.Commit(file, c.name, c.placement, error_number), c.outcome) << c.name;
    EXPECT_TRUE(file.ready()) << c.name;
  }
  file.Abandon();
  EXPECT_EQ(HostNames(folder.path()), before);
  EXPECT_EQ(folder.Read("bild.pcx"), "old");
  EXPECT_EQ(folder.Read("Messung vom Mai.pcx"), "alias");
  EXPECT_EQ(folder.Read("B.PCX"), "alias kept");
}

// A file that takes the name between the look and the put is kept: the put refuses the name
// then, rather than replacing what it never saw.
TEST_F(HostWrite, ANameTakenAtTheLastMomentIsRefused) {
  hw::PreparedFile file = Prepared("new");
  test::FaultsOf(drive).BeforeReplace([&] { folder.Write("BILD.PCX", "came first"); });
  int error_number = 0;
  EXPECT_EQ(drive.Commit(file, "BILD.PCX", Placement::kNew, error_number), PutOutcome::kNameTaken);
  test::FaultsOf(drive).BeforeReplace(nullptr);
  EXPECT_EQ(folder.Read("BILD.PCX"), "came first");
  file.Abandon();
  EXPECT_EQ(HostNames(folder.path()), std::vector<std::string>{"BILD.PCX"});
}

TEST_F(HostWrite, TheSeriesTakesTheFirstFreeName) {
  EXPECT_EQ(drive.FreeName("chart", ".PCX"), "CHART.PCX");
  folder.Write("chart.pcx", "a file of the name");
  std::filesystem::create_directory(folder.path() / "CHART~1.PCX");
  std::filesystem::create_symlink("chart.pcx", folder.path() / "CHART~2.PCX");
  folder.Write("CHART~4.PCX", "after a gap");
  EXPECT_EQ(drive.FreeName("CHART", ".PCX"), "CHART~3.PCX");
  ASSERT_EQ(Put("3", drive.FreeName("CHART", ".PCX"), Placement::kNew), PutOutcome::kPut);
  EXPECT_EQ(drive.FreeName("CHART", ".PCX"), "CHART~5.PCX");
  // The number takes the base's last characters, so the name keeps to eight.
  folder.Write("LANGNAME.PCX", "l");
  for (int n = 1; n <= 9; ++n) folder.Write("LANGNA~" + std::to_string(n) + ".PCX", "l");
  EXPECT_EQ(drive.FreeName("LANGNAME", ".PCX"), "LANGN~10.PCX");
}

// The replacement is the old file's: same mode with its set-group bit, and where the program may
// give files away (run by root), same owner and group.
TEST_F(HostWrite, AReplacementKeepsModeOwnerAndGroup) {
  folder.Write("ziel.pcx", "old");
  const std::filesystem::path old_file = folder.path() / "ziel.pcx";
  const bool given_away = chown(old_file.c_str(), 4321, 4322) == 0;
  ASSERT_EQ(chmod(old_file.c_str(), 02640), 0);
  ASSERT_EQ(Put("new", "ZIEL.PCX", Placement::kReplace), PutOutcome::kPut);
  EXPECT_EQ(HostNames(folder.path()), std::vector<std::string>{"ziel.pcx"});
  EXPECT_EQ(folder.Read("ziel.pcx"), "new");
  struct stat info {};
  ASSERT_EQ(stat(old_file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 02640u);
  if (given_away) {
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
  }
  // Replacing a name no file holds makes a new file.
  ASSERT_EQ(Put("fresh", "NEU.PCX", Placement::kReplace), PutOutcome::kPut);
  EXPECT_EQ(folder.Read("NEU.PCX"), "fresh");
}

// Under a host name as it is: the name is kept as it comes, and stays within the folder.
TEST_F(HostWrite, AHostNameIsKeptAndNeverLeavesTheFolder) {
  hw::PreparedFile file = Prepared("start picture");
  int error_number = 0;
  for (const std::string name : {"", ".", "..", "../out.pcx", "sub/x.pcx", ".grafmess-1-1"}) {
    EXPECT_EQ(drive.CommitAs(file, name, Placement::kNew, error_number), PutOutcome::kFailed)
        << name;
    EXPECT_EQ(error_number, EINVAL);
  }
  ASSERT_EQ(drive.CommitAs(file, "grafmess.pic", Placement::kNew, error_number), PutOutcome::kPut);
  EXPECT_EQ(HostNames(folder.path()), std::vector<std::string>{"grafmess.pic"});
  hw::PreparedFile again = Prepared("another");
  EXPECT_EQ(drive.CommitAs(again, "grafmess.pic", Placement::kNew, error_number),
            PutOutcome::kNameTaken);
  ASSERT_EQ(drive.CommitAs(again, "grafmess.pic", Placement::kReplace, error_number),
            PutOutcome::kPut);
  EXPECT_EQ(folder.Read("grafmess.pic"), "another");
}

TEST_F(HostWrite, AFailingDiskLeavesNothing) {
  hw::PreparedFile file;
  test::FaultsOf(drive).LimitWrites(4);
  EXPECT_EQ(drive.Prepare(Bytes("more than four"), file), ENOSPC);
  test::FaultsOf(drive).LimitWrites(std::nullopt);
  EXPECT_FALSE(file.ready());
  test::FaultsOf(drive).FailCreates(true);
  EXPECT_EQ(drive.Prepare(Bytes("x"), file), EACCES);
  EXPECT_FALSE(file.ready());
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// A scratch file that a run which died left is removed as the drive first prepares a file: only one
// of a process that is gone, left for some minutes, and that no one holds.
TEST_F(HostWrite, AScratchFileADeadRunLeftIsRemoved) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child), alive = std::to_string(getppid());
  const struct {
    std::string name;
    int minutes_old;
    bool removed;
  } cases[] = {
      {".grafmess-" + dead + "-1", 60, true},
      {".grafmess-" + dead + "-2", 1, false},    // perhaps on its way in still
      {".grafmess-" + alive + "-1", 60, false},  // its process runs
      {".grafmess-" + dead + "-3", 60, false},   // held, as by a process of another machine
      {".grafmess-x-1", 60, false},
  };
  for (const auto& c : cases) {
    folder.Write(c.name, "left");
    const timespec when[2] = {{time(nullptr) - c.minutes_old * 60, 0},
                              {time(nullptr) - c.minutes_old * 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder.path() / c.name).c_str(), when, 0), 0);
  }
  const int held = open((folder.path() / cases[3].name).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_SH), 0);
  hw::PreparedFile file = Prepared("new");
  close(held);
  for (const auto& c : cases) EXPECT_EQ(!folder.Exists(c.name), c.removed) << c.name;
  // A prepared file holds its own scratch file while it lasts, for other processes to see.
  std::string own;
  for (const std::string& name : HostNames(folder.path())) {
    if (name.starts_with(".grafmess-" + std::to_string(getpid()) + "-")) own = name;
  }
  const int probe = open((folder.path() / own).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(probe, 0) << own;
  EXPECT_NE(flock(probe, LOCK_EX | LOCK_NB), 0);
  file.Abandon();
  EXPECT_EQ(flock(probe, LOCK_EX | LOCK_NB), 0);
  close(probe);
}

// A folder one may write and enter but not read still takes a picture; its listing stays empty.
// Run by root, who reads any folder, the drive runs as an unprivileged user in a child process.
TEST(HostWriteUnreadable, AFolderThatMayNotBeReadStillTakesAFile) {
  hw_test::TempFolder folder;
  ASSERT_EQ(chmod(folder.path().c_str(), 0333), 0);
  const auto put = [&]() -> int {
    hw::DosDrive drive(folder.path());
    hw::PreparedFile file;
    if (const int error_number = drive.Prepare(Bytes("picture"), file); error_number != 0) {
      return error_number;
    }
    int error_number = 0;
    if (drive.Commit(file, "BILD.PCX", Placement::kNew, error_number) != PutOutcome::kPut) {
      return 200;
    }
    return drive.Listing().empty() ? 0 : 201;
  };
  int outcome = 0;
  if (geteuid() != 0) {
    outcome = put();
  } else {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      constexpr uid_t kNobody = 65534;
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(255);
      _exit(put());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    outcome = WEXITSTATUS(status);
    if (outcome == 255) {
      chmod(folder.path().c_str(), 0700);
      GTEST_SKIP() << "cannot run as an unprivileged user here";
    }
  }
  chmod(folder.path().c_str(), 0700);
  EXPECT_EQ(outcome, 0) << (outcome < 200 ? std::strerror(outcome) : "not put, or listed");
  EXPECT_EQ(folder.Read("BILD.PCX"), "picture");
  EXPECT_EQ(HostNames(folder.path()), std::vector<std::string>{"BILD.PCX"});
}

// The drive holds its folder from the start: a link put in the folder's place later receives
// nothing.
TEST_F(HostWrite, AFolderSwappedForALinkStillReceivesTheFile) {
  const std::filesystem::path held = folder.path().string() + "_held";
  const std::filesystem::path elsewhere = folder.path().string() + "_elsewhere";
  std::filesystem::rename(folder.path(), held);
  std::filesystem::create_directory(elsewhere);
  std::filesystem::create_symlink(elsewhere, folder.path());
  const std::string name = drive.FreeName("SMALL", ".PCX");
  EXPECT_EQ(Put("picture", name, Placement::kNew), PutOutcome::kPut);
  EXPECT_EQ(test::ReadText(held / "SMALL.PCX"), "picture");
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  std::filesystem::remove(folder.path());
  std::filesystem::remove(elsewhere);
  std::filesystem::rename(held, folder.path());
}

}  // namespace
