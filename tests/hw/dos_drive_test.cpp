/*
 * Exercises a DOS drive laid over a host folder and checks both what the drive reports and what is
 * really left on the host. A typical test prepares files through the folder helper, acts through
 * the drive with DOS names, and then reads the folder back. Tests that need a full, read-only or
 * locked folder build a second drive in a forked child, whose exit code carries the verdict: 0
 * when all holds, 77 when the machine does not allow the setup, another number for a failed check.
 * Injected faults stand in for conditions that are hard to bring about on time, such as a file
 * changing in the middle of a replace.
 */
#include "hw/dos_drive.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dos_test_folder.h"
#include "support/drive_faults.h"

namespace {

using hw::DosAccess;
using hw::DosError;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The span only points at the text, so the text has to outlive the call that uses it.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class DosDriveTest : public ::testing::Test {
 protected:
  // Makes a single Read of at most 4096 bytes and cuts the buffer to the count returned, so it
  // suits the short files of these tests; longer contents would come back cut off.
  std::string ReadAll(std::string_view name) {
    int handle = -1;
    EXPECT_EQ(drive.Open(name, DosAccess::kRead, handle), DosError::kNone) << name;
    std::string text(4096, '\0');
    size_t count = 0;
    EXPECT_EQ(
        drive.Read(handle, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()), count),
        DosError::kNone);
    EXPECT_EQ(drive.Close(handle), DosError::kNone);
    text.resize(count);
    return text;
  }
  // Returns only the error of Create, so that a test can expect a refusal. Trouble while writing
  // or closing is recorded as a test failure here and the result is still kNone.
  DosError CreateWith(std::string_view name, std::string_view text) {
    int handle = -1;
    const DosError error = drive.Create(name, handle);
    if (error != DosError::kNone) return error;
    size_t count = 0;
    EXPECT_EQ(drive.Write(handle, Bytes(text), count), DosError::kNone);
    EXPECT_EQ(drive.Close(handle), DosError::kNone);
    return DosError::kNone;
  }

  hw_test::TempFolder folder;
  // Lies beside the folder and not in it, so that links placed in the folder can lead out to it.
  // It does not exist until a test writes it.
  std::filesystem::path outside = folder.path().string() + "_outside";
  // Must be declared after folder, because members are initialised in order and this one needs the
  // path. It is also destroyed first, before the folder goes.
  hw::DosDrive drive{folder.path()};

  // A test that never made the outside file is no problem, since removing a missing path is not an
  // error.
  ~DosDriveTest() override { std::filesystem::remove(outside); }
};

TEST_F(DosDriveTest, ListingShowsRegularFilesWithAliasesInDosNameOrder) {
  folder.Write("grafmess.pic", "p");
  folder.Write("BILD1.PCX", "1");
  folder.Write("bild1.pcx", "2");
  folder.Write("Messung vom Mai 2026.pcx", "m");
  std::filesystem::create_directory(folder.path() / "SUB.PCX");
  std::filesystem::create_symlink("grafmess.pic", folder.path() / "LINK.PCX");
  ASSERT_EQ(mkfifo((folder.path() / "PIPE.PCX").c_str(), 0644), 0);
  // Two host names that differ only in case would be the same DOS name. The one already in
  // capitals keeps it, and the other gets the numbered alias BILD1~1.PCX. The long name with
  // spaces is cut to six letters and a number. The directory, the link and the pipe do not show.
  EXPECT_EQ(drive.Listing(), (Pairs{{"BILD1.PCX", "BILD1.PCX"},
                                    {"BILD1~1.PCX", "bild1.pcx"},
                                    {"GRAFMESS.PIC", "grafmess.pic"},
                                    {"MESSUN~1.PCX", "Messung vom Mai 2026.pcx"}}));
  EXPECT_EQ(drive.HostPath("messun~1.pcx"), folder.path() / "Messung vom Mai 2026.pcx");
  EXPECT_EQ(drive.HostPath("LINK.PCX"), std::nullopt);
  EXPECT_EQ(ReadAll("bild1~1.pcx"), "2");
  // Case does not matter in a DOS name, so this spelling reaches the file that holds the plain
  // name and not the host file bild1.pcx.
  EXPECT_EQ(ReadAll("Bild1.Pcx"), "1");
}

TEST_F(DosDriveTest, NamesThatLeaveTheFolderAreRefused) {
  folder.Write("X.DAT", "x");
  // Parent folders, paths, drive letters, device names, wildcards and a space. X.DAT does exist,
  // so a drive that merely dropped the path from ../X.DAT would find it and fail the test.
  for (const char* name : {"..", "../X.DAT", "a/b", "C:X", "C:\\X.DAT", "\\X.DAT", "CON", "NUL",
                           "*.DAT", "X?.DAT", "bad name.dat"}) {
    int handle = -1;
    EXPECT_EQ(drive.Open(name, DosAccess::kRead, handle), DosError::kInvalidName) << name;
    EXPECT_EQ(drive.Create(name, handle), DosError::kInvalidName) << name;
    EXPECT_EQ(drive.Delete(name), DosError::kInvalidName) << name;
    // Rename has to check both of its names, hence one call with the bad name as target and one
    // with it as source.
    EXPECT_EQ(drive.Rename("X.DAT", name), DosError::kInvalidName) << name;
    EXPECT_EQ(drive.Rename(name, "Y.DAT"), DosError::kInvalidName) << name;
  }
  EXPECT_EQ(drive.Listing(), (Pairs{{"X.DAT", "X.DAT"}}));
}

TEST_F(DosDriveTest, LinksAndPipesAreNeitherOpenedNorWrittenThrough) {
  { std::ofstream(outside) << "secret"; }
  std::filesystem::create_symlink(outside, folder.path() / "LINK.DAT");
  std::filesystem::create_symlink(outside, folder.path() / "other.dat");
  ASSERT_EQ(mkfifo((folder.path() / "PIPE.DAT").c_str(), 0644), 0);
  int handle = -1;
  EXPECT_EQ(drive.Open("LINK.DAT", DosAccess::kRead, handle), DosError::kFileNotFound);
  // A plain open of a pipe for reading waits until somebody writes to it, which would hang the
  // test here.
  EXPECT_EQ(drive.Open("PIPE.DAT", DosAccess::kRead, handle), DosError::kFileNotFound);
  // For reading and deleting, a link counts as no file at all, but for creating its name is taken,
  // so the error is a different one.
  EXPECT_EQ(drive.Create("LINK.DAT", handle), DosError::kAccessDenied);
  EXPECT_EQ(drive.Create("PIPE.DAT", handle), DosError::kAccessDenied);  // and does not block
  EXPECT_EQ(drive.Delete("LINK.DAT"), DosError::kFileNotFound);
  // A link that only differs in case is not the file: a new file of the DOS name is made.
  EXPECT_EQ(CreateWith("OTHER.DAT", "new"), DosError::kNone);
  EXPECT_EQ(folder.Read("OTHER.DAT"), "new");
  folder.Write("SAFE.TMP", "t");
  EXPECT_EQ(drive.Rename("SAFE.TMP", "LINK.DAT"), DosError::kAccessDenied);
  // Read from the host side, past the drive, to show that none of the calls above reached the
  // target of the links.
  std::ifstream in(outside);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "secret");
}

TEST_F(DosDriveTest, CreateWritesTheHostFileThatHoldsTheName) {
  folder.Write("bild1.pcx", "old contents");
  EXPECT_EQ(CreateWith("BILD1.PCX", "new"), DosError::kNone);
  EXPECT_EQ(folder.Read("bild1.pcx"), "new");
  // Create goes to the host file that already answers to the DOS name and keeps its spelling. A
  // second file in capitals would leave two claimants for BILD1.PCX.
  EXPECT_FALSE(folder.Exists("BILD1.PCX"));
  EXPECT_EQ(CreateWith("tabelle.tmp", "1 2 3"), DosError::kNone);
  // Where no host file has the name yet, the new one is made in capitals.
  EXPECT_EQ(folder.Read("TABELLE.TMP"), "1 2 3");
  EXPECT_EQ(drive.Listing(), (Pairs{{"BILD1.PCX", "bild1.pcx"}, {"TABELLE.TMP", "TABELLE.TMP"}}));
}

TEST_F(DosDriveTest, ReadWriteSeekAndHandles) {
  int a = -1, b = -1;
  ASSERT_EQ(drive.Create("A.DAT", a), DosError::kNone);
  ASSERT_EQ(drive.Create("B.DAT", b), DosError::kNone);
  // DOS gives handles 0 to 4 to the standard devices, so the first file gets 5.
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  size_t count = 0;
  EXPECT_EQ(drive.Write(a, Bytes("0123456789"), count), DosError::kNone);
  EXPECT_EQ(count, 10u);
  uint32_t position = 0;
  // Origin 2 counts from the end of the file, so -4 in a file of 10 bytes gives position 6.
  EXPECT_EQ(drive.Seek(a, -4, 2, position), DosError::kNone);
  EXPECT_EQ(position, 6u);
  uint8_t buffer[8] = {};
  // Eight bytes are asked for and four are left: a short read is no error, and count tells how
  // many bytes of the buffer are valid.
  EXPECT_EQ(drive.Read(a, buffer, count), DosError::kNone);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), "6789");
  EXPECT_EQ(drive.Seek(a, 2, 0, position), DosError::kNone);
  // Origin 1 counts from the current position, which the seek before it set to 2, so 2 + 3 = 5.
  EXPECT_EQ(drive.Seek(a, 3, 1, position), DosError::kNone);
  EXPECT_EQ(position, 5u);
  EXPECT_EQ(drive.Close(a), DosError::kNone);
  EXPECT_EQ(drive.Close(a), DosError::kInvalidHandle);
  EXPECT_EQ(drive.Read(a, buffer, count), DosError::kInvalidHandle);
  int c = -1;
  ASSERT_EQ(drive.Open("A.DAT", DosAccess::kRead, c), DosError::kNone);
  EXPECT_EQ(c, 5);  // the lowest free handle again
  EXPECT_EQ(drive.Write(c, Bytes("x"), count), DosError::kAccessDenied);
  // count still held the result of earlier calls, so a refused write has to set it to 0.
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(drive.Close(c), DosError::kNone);
  EXPECT_EQ(drive.Close(b), DosError::kNone);
  EXPECT_EQ(drive.Open("MISSING.DAT", DosAccess::kRead, c), DosError::kFileNotFound);
}

TEST_F(DosDriveTest, TooManyOpenFiles) {
  folder.Write("A.DAT", "a");
  std::vector<int> handles;
  int handle = -1;
  while (drive.Open("A.DAT", DosAccess::kRead, handle) == DosError::kNone) {
    handles.push_back(handle);
    // Ends the test if the drive should have no limit, as the loop would otherwise never stop.
    ASSERT_LT(handles.size(), 100u);
  }
  EXPECT_EQ(drive.Open("A.DAT", DosAccess::kRead, handle), DosError::kTooManyOpenFiles);
  // Each open takes a handle of its own, even for the same file. Of the 20 handles a DOS program
  // has by default, five belong to the devices, which leaves 15.
  EXPECT_EQ(handles.size(), 15u);
  for (int h : handles) EXPECT_EQ(drive.Close(h), DosError::kNone);
}

TEST_F(DosDriveTest, LimitedWritesReportAFullDiskWithTheShortCount) {
  // The limit is a total over all writes that follow: 6 bytes fit, then 4 of the next 6, then
  // none. The part that fitted stays in the file.
  test::FaultsOf(drive).LimitWrites(10);
  int handle = -1;
  ASSERT_EQ(drive.Create("FULL.DAT", handle), DosError::kNone);
  size_t count = 0;
  EXPECT_EQ(drive.Write(handle, Bytes("123456"), count), DosError::kNone);
  EXPECT_EQ(drive.Write(handle, Bytes("abcdef"), count), DosError::kDiskFull);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(drive.Write(handle, Bytes("z"), count), DosError::kDiskFull);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(drive.Close(handle), DosError::kNone);
  EXPECT_EQ(folder.Read("FULL.DAT"), "123456abcd");
  // An empty limit lifts the fault, and the same drive writes normally again.
  test::FaultsOf(drive).LimitWrites(std::nullopt);
  EXPECT_EQ(CreateWith("MORE.DAT", "fits"), DosError::kNone);
}

TEST_F(DosDriveTest, FailCreatesFailsTheNextCreationOnly) {
  test::FaultsOf(drive).FailCreates(true);
  int handle = -1;
  EXPECT_EQ(drive.Create("A.DAT", handle), DosError::kAccessDenied);
  EXPECT_FALSE(folder.Exists("A.DAT"));
  // The fault is used up by the failed call above, so this creation goes through without resetting
  // it.
  EXPECT_EQ(CreateWith("A.DAT", "a"), DosError::kNone);
}

TEST_F(DosDriveTest, RenameReplacesTheTargetInOneStep) {
  folder.Write("bild1.pcx", "old");
  folder.Write("BILD1.$$$", "new");
  EXPECT_EQ(drive.Rename("BILD1.$$$", "BILD1.PCX"), DosError::kNone);
  // The new contents take over the host spelling of the file they replace, so the entry is still
  // bild1.pcx. A rename to a free name, as below, gives capitals.
  EXPECT_EQ(drive.Listing(), (Pairs{{"BILD1.PCX", "bild1.pcx"}}));
  EXPECT_EQ(folder.Read("bild1.pcx"), "new");
  EXPECT_EQ(drive.Rename("bild1.pcx", "neu.pcx"), DosError::kNone);
  EXPECT_EQ(drive.Listing(), (Pairs{{"NEU.PCX", "NEU.PCX"}}));
  // Source and target are one file here, so the rename has to succeed and must not remove the
  // target first.
  EXPECT_EQ(drive.Rename("NEU.PCX", "neu.PCX"), DosError::kNone);  // the same file
  EXPECT_EQ(drive.Rename("GONE.PCX", "X.PCX"), DosError::kFileNotFound);
  std::filesystem::create_directory(folder.path() / "DIR.PCX");
  EXPECT_EQ(drive.Rename("NEU.PCX", "DIR.PCX"), DosError::kAccessDenied);
  // The refused rename onto a directory leaves the source in place with its contents.
  EXPECT_EQ(folder.Read("NEU.PCX"), "new");
}

TEST_F(DosDriveTest, DeleteRemovesWritableRegularFiles) {
  folder.Write("Tabelle.tmp", "t");
  EXPECT_EQ(drive.Delete("TABELLE.TMP"), DosError::kNone);
  EXPECT_FALSE(folder.Exists("Tabelle.tmp"));
  EXPECT_EQ(drive.Delete("TABELLE.TMP"), DosError::kFileNotFound);
}

// Read-only files (no write permission) are kept as DOS keeps them, also for root.
TEST_F(DosDriveTest, ReadOnlyFilesAreReadButNeverChanged) {
  folder.Write("KEEP.DAT", "k");
  folder.Write("NEW.DAT", "n");
  // Mode 0444 has no write permission for anybody, which the drive shows as the DOS read-only
  // attribute.
  chmod((folder.path() / "KEEP.DAT").c_str(), 0444);
  int handle = -1;
  EXPECT_EQ(drive.Delete("KEEP.DAT"), DosError::kAccessDenied);
  EXPECT_EQ(drive.Create("KEEP.DAT", handle), DosError::kAccessDenied);
  EXPECT_EQ(drive.Open("KEEP.DAT", DosAccess::kWrite, handle), DosError::kAccessDenied);
  EXPECT_EQ(drive.Open("KEEP.DAT", DosAccess::kReadWrite, handle), DosError::kAccessDenied);
  // Replacing a read-only file would change it as surely as writing to it, so it is protected as a
  // rename target too.
  EXPECT_EQ(drive.Rename("NEW.DAT", "KEEP.DAT"), DosError::kAccessDenied);
  EXPECT_EQ(ReadAll("KEEP.DAT"), "k");
  EXPECT_EQ(folder.Read("NEW.DAT"), "n");
}

TEST_F(DosDriveTest, FindFirstAndNextWithPatternsAndAttributes) {
  folder.Write("b.pcx", "12345");
  folder.Write("A.PCX", "1");
  folder.Write("GRAFMESS.PIC", "");
  chmod((folder.path() / "A.PCX").c_str(), 0444);
  // The stamp is made in local time because the DOS fields checked below hold local time.
  const std::time_t stamp = hw_test::LocalTime(2026, 5, 14, 10, 30, 20);
  const timespec times[2] = {{stamp, 0}, {stamp, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (folder.path() / "b.pcx").c_str(), times, 0), 0);

  hw::DosDirEntry entry;
  ASSERT_EQ(drive.FindFirst("*.pcx", hw::kAttrAllFiles, entry), DosError::kNone);
  EXPECT_EQ(entry.name, "A.PCX");
  EXPECT_EQ(entry.attributes, hw::kAttrArchive | hw::kAttrReadOnly);
  ASSERT_EQ(drive.FindNext(entry), DosError::kNone);
  EXPECT_EQ(entry.name, "B.PCX");
  EXPECT_EQ(entry.size, 5u);
  EXPECT_EQ(entry.attributes, hw::kAttrArchive);
  // 2026 is 46 years after 1980.
  EXPECT_EQ(entry.date, (46 << 9) | (5 << 5) | 14);
  // DOS stores seconds in steps of two, so 20 seconds become 10; the hour starts at bit 11 and the
  // minute at bit 5.
  EXPECT_EQ(entry.time, (10 << 11) | (30 << 5) | 10);
  EXPECT_EQ(drive.FindNext(entry), DosError::kFileNotFound);
  // A search that has run out stays so, and asking again does not start over.
  EXPECT_EQ(drive.FindNext(entry), DosError::kFileNotFound);

  ASSERT_EQ(drive.FindFirst("grafmess.pic", 0, entry), DosError::kNone);
  EXPECT_EQ(entry.name, "GRAFMESS.PIC");
  EXPECT_EQ(entry.size, 0u);
  // The companions are off on a fresh drive, so this name is not found.
  EXPECT_EQ(drive.FindFirst("HANDBUCH.EXE", 0, entry), DosError::kFileNotFound);
  // The FindFirst that failed leaves no search behind, not even the earlier one, so there is
  // nothing to go on with.
  EXPECT_EQ(drive.FindNext(entry), DosError::kFileNotFound);
  EXPECT_EQ(drive.FindFirst("..\\*.*", 0, entry), DosError::kInvalidName);
}

// Runs `body` in a child process once `enter` has set the child up (false where this machine
// does not allow it: the test is skipped); the child's exit code is body's result, 0 when it holds.
void InChild(const std::function<bool()>& enter, const std::function<int()>& body) {
  // A child is needed because mounts and given-up rights should end with it and not touch the
  // tests that follow.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit skips the destructors and exit handlers, so the child does not delete the folder its
  // parent still uses. GoogleTest checks made in the child do not reach the parent either; the
  // exit code is all that counts.
  if (child == 0) _exit(enter() ? body() : 77);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The body may also return 77 when a later step of its setup is refused. The skip returns from
  // this function only, so the code after the call in the test still runs.
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "not allowed on this machine";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The folder as a fresh tmpfs mounted with `options`, in a mount namespace of the child's own.
void InMountedFolder(const std::filesystem::path& folder, const char* options,
                     const std::function<int()>& body) {
  InChild(
      [&] {
        // The order matters: first a mount namespace of its own, then every mount made private,
        // then the tmpfs. Without the middle step the new mount could spread back to the host's
        // namespace. The tmpfs disappears when the child ends.
        return unshare(CLONE_NEWNS) == 0 &&
               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", folder.c_str(), "tmpfs", 0, options) == 0;
      },
      body);
}

TEST_F(DosDriveTest, ReadOnlyFolderDeniesAccess) {
  InMountedFolder(folder.path(), "size=64k", [&] {
    // The fixture's drive was built on the folder that the tmpfs now covers, so the child needs a
    // drive made after the mount.
    hw::DosDrive mounted(folder.path());
    // The remount comes after the drive is built, so the drive meets a folder that turned
    // read-only under it.
    if (mount(nullptr, folder.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return 77;
    }
    int handle = -1;
    return mounted.Create("TABELLE.TMP", handle) == DosError::kAccessDenied ? 0 : 1;
  });
}

TEST_F(DosDriveTest, FullDiskReportsDiskFull) {
  InMountedFolder(folder.path(), "size=16k", [&] {
    hw::DosDrive mounted(folder.path());
    int handle = -1;
    if (mounted.Create("BIG.DAT", handle) != DosError::kNone) return 2;
    // 64 KB can never fit into the 16 KB mount, so the write has to stop part of the way.
    const std::string block(64 * 1024, 'x');
    size_t count = 0;
    const DosError error = mounted.Write(handle, Bytes(block), count);
    mounted.Close(handle);
    // The error alone is not enough: count must also admit that not all of the block was written.
    return error == DosError::kDiskFull && count < block.size() ? 0 : 1;
  });
}

// With no inode left for a new file, a file of the name is emptied and written in place.
TEST_F(DosDriveTest, AFolderWithoutFreeInodesStillRewritesItsFiles) {
  InMountedFolder(folder.path(), "size=64k,nr_inodes=3", [&] {
    test::WriteText(folder.path() / "TABELLE.TMP", "old table");
    if (link((folder.path() / "TABELLE.TMP").c_str(), (folder.path() / "LINKED.TMP").c_str())) {
      return 8;
    }
    hw::DosDrive mounted(folder.path());
    int handle = -1;
    // Shows that the mount takes no further file, which the steps below depend on. Running out of
    // inodes is reported as a full disk.
    if (mounted.Create("NEW.DAT", handle) != DosError::kDiskFull) return 1;
    // LINKED.TMP shares its contents with TABELLE.TMP, so emptying it in place would destroy the
    // other name's data too. The drive refuses instead.
    if (mounted.Create("LINKED.TMP", handle) != DosError::kDiskFull) return 6;
    // With the second name gone, TABELLE.TMP has a single link and may be rewritten.
    if (unlink((folder.path() / "LINKED.TMP").c_str()) != 0) return 7;
    if (mounted.Create("TABELLE.TMP", handle) != DosError::kNone) return 2;
    size_t count = 0;
    if (mounted.Write(handle, Bytes("1 2 3"), count) != DosError::kNone) return 3;
    if (mounted.Close(handle) != DosError::kNone) return 4;
    return test::ReadText(folder.path() / "TABELLE.TMP") == "1 2 3" ? 0 : 5;
  });
}

// Uses lstat, so a link would be described itself and not its target. If the call fails the test
// is marked as failed and the fields are all zero.
struct stat StatOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

TEST_F(DosDriveTest, NothingIsWrittenIntoAFileThatHasAnotherLink) {
  { std::ofstream(outside) << "victim"; }
  for (const char* name : {"FILELIST.TMP", "TABELLE.TMP", "TABELLE.$$$"}) {
    // The three names are hard links, so each of them is the outside file itself, and writing into
    // any of them would change it.
    ASSERT_EQ(link(outside.c_str(), (folder.path() / name).c_str()), 0) << name;
  }
  // Create has to put a fresh file under the name instead of emptying the shared one.
  EXPECT_EQ(CreateWith("FILELIST.TMP", "listing"), DosError::kNone);
  EXPECT_EQ(CreateWith("TABELLE.$$$", "table"), DosError::kNone);
  EXPECT_EQ(drive.Rename("TABELLE.$$$", "M.DAT"), DosError::kNone);
  int handle = -1;
  // An open for writing works on the existing contents and cannot swap in a new file, so it is
  // refused. Reading does no harm and is allowed.
  EXPECT_EQ(drive.Open("TABELLE.TMP", DosAccess::kWrite, handle), DosError::kAccessDenied);
  EXPECT_EQ(drive.Open("TABELLE.TMP", DosAccess::kReadWrite, handle), DosError::kAccessDenied);
  EXPECT_EQ(ReadAll("TABELLE.TMP"), "victim");

  EXPECT_EQ(test::ReadText(outside), "victim");
  EXPECT_EQ(folder.Read("FILELIST.TMP"), "listing");
  EXPECT_EQ(folder.Read("M.DAT"), "table");
  const struct stat victim = StatOf(outside);
  // Four links at the start; Create took FILELIST.TMP and TABELLE.$$$ away from the file, which
  // leaves outside and TABELLE.TMP.
  EXPECT_EQ(victim.st_nlink, 2u);  // TABELLE.TMP only
  for (const char* name : {"FILELIST.TMP", "M.DAT"}) {
    // A different inode number proves that the name now stands for a separate file, and a link
    // count of 1 that nothing else shares it.
    EXPECT_NE(StatOf(folder.path() / name).st_ino, victim.st_ino) << name;
    EXPECT_EQ(StatOf(folder.path() / name).st_nlink, 1u) << name;
  }
  EXPECT_EQ(drive.Listing(), (Pairs{{"FILELIST.TMP", "FILELIST.TMP"},
                                    {"M.DAT", "M.DAT"},
                                    {"TABELLE.TMP", "TABELLE.TMP"}}));
}

TEST_F(DosDriveTest, AReplacedFileKeepsItsPermissionsAndOwner) {
  folder.Write("bild.pcx", "old");
  folder.Write("NEW.$$$", "new");
  folder.Write("T.TMP", "t");
  // The three modes differ, so the checks below can tell whether the result took its mode from the
  // replaced file or from the new one.
  ASSERT_EQ(chmod((folder.path() / "bild.pcx").c_str(), 0600), 0);
  ASSERT_EQ(chmod((folder.path() / "NEW.$$$").c_str(), 0644), 0);
  ASSERT_EQ(chmod((folder.path() / "T.TMP").c_str(), 0640), 0);
  EXPECT_EQ(drive.Rename("NEW.$$$", "BILD.PCX"), DosError::kNone);
  EXPECT_EQ(CreateWith("T.TMP", "x"), DosError::kNone);
  EXPECT_EQ(folder.Read("bild.pcx"), "new");
  // The mask removes the file type and keeps the permission bits: 0600 of the old picture wins
  // over 0644 of NEW.$$$.
  EXPECT_EQ(StatOf(folder.path() / "bild.pcx").st_mode & 07777, 0600u);
  EXPECT_EQ(StatOf(folder.path() / "T.TMP").st_mode & 07777, 0640u);
  // Where the program may give files away (run by root), the owner stays too.
  if (chown((folder.path() / "bild.pcx").c_str(), 4321, 4321) != 0) return;
  // Both ways of replacing a file are tried on the foreign owner, a rename onto it and a create of
  // its name, before owner and mode are checked.
  folder.Write("NEW.$$$", "newer");
  EXPECT_EQ(drive.Rename("NEW.$$$", "BILD.PCX"), DosError::kNone);
  EXPECT_EQ(CreateWith("BILD.PCX", "newest"), DosError::kNone);
  EXPECT_EQ(StatOf(folder.path() / "bild.pcx").st_uid, 4321u);
  EXPECT_EQ(StatOf(folder.path() / "bild.pcx").st_gid, 4321u);
  EXPECT_EQ(StatOf(folder.path() / "bild.pcx").st_mode & 07777, 0600u);
}

TEST_F(DosDriveTest, CreateNewPassesOverWhateverHoldsTheName) {
  std::filesystem::create_directory(folder.path() / "GMTMP000.$$$");
  std::filesystem::create_symlink(outside, folder.path() / "GMTMP001.$$$");
  folder.Write("gmtmp002.$$$", "leftover");
  ASSERT_EQ(mkfifo((folder.path() / "GMTMP003.$$$").c_str(), 0644), 0);
  int handle = -1;
  // A directory, a link to nothing, a file in lower case and a pipe: whatever kind of entry it is,
  // the name counts as taken, and CreateNew never empties or replaces it.
  for (const char* name : {"GMTMP000.$$$", "GMTMP001.$$$", "GMTMP002.$$$", "GMTMP003.$$$"}) {
    EXPECT_EQ(drive.CreateNew(name, handle), DosError::kFileExists) << name;
  }
  ASSERT_EQ(drive.CreateNew("GMTMP004.$$$", handle), DosError::kNone);
  EXPECT_EQ(drive.Close(handle), DosError::kNone);
  EXPECT_EQ(folder.Read("gmtmp002.$$$"), "leftover");
  // The link at GMTMP001.$$$ points here, so following it on creation would have made this file.
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_TRUE(folder.Exists("GMTMP004.$$$"));
}

TEST_F(DosDriveTest, ReplaceGoesOntoTheIdentifiedFileOrNowhere) {
  folder.Write("messung 1.pcx", "one");
  folder.Write("messung 2.pcx", "two");
  // Identify pins down one host file, so that a later Replace does not have to look the alias up
  // again.
  const auto one = drive.Identify("MESSUN~1.PCX");
  ASSERT_TRUE(one);
  EXPECT_EQ(one->host_name, "messung 1.pcx");
  // Another picture comes in and would take MESSUN~1 if aliases were numbered anew.
  folder.Write("messung 0.pcx", "zero");
  folder.Write("NEW.$$$", "new");
  EXPECT_EQ(drive.Replace("NEW.$$$", *one), DosError::kNone);
  EXPECT_EQ(folder.Read("messung 1.pcx"), "new");
  EXPECT_EQ(folder.Read("messung 0.pcx"), "zero");

  // Identified again, because the earlier result stood for the file that has just been replaced.
  const auto renewed = drive.Identify("MESSUN~1.PCX");
  ASSERT_TRUE(renewed);
  folder.Write("other", "other picture");
  // Now a different file sits under the very same host name, so comparing names would not notice
  // the change.
  std::filesystem::rename(folder.path() / "other", folder.path() / "messung 1.pcx");
  folder.Write("NEW.$$$", "new again");
  EXPECT_EQ(drive.Replace("NEW.$$$", *renewed), DosError::kFileNotFound);
  EXPECT_EQ(folder.Read("messung 1.pcx"), "other picture");
  std::filesystem::remove(folder.path() / "messung 1.pcx");
  // A target that has gone is not made anew either: the replace fails, and the source keeps its
  // name and contents.
  EXPECT_EQ(drive.Replace("NEW.$$$", *renewed), DosError::kFileNotFound);
  EXPECT_FALSE(folder.Exists("messung 1.pcx"));
  EXPECT_EQ(folder.Read("NEW.$$$"), "new again");
}

TEST_F(DosDriveTest, AFolderSwappedForALinkStillReceivesEveryFile) {
  folder.Write("A.DAT", "a");
  folder.Write("B.DAT", "b");
  const std::filesystem::path moved = folder.path().string() + "_moved";
  const std::filesystem::path elsewhere = folder.path().string() + "_elsewhere";
  // The real folder moves away and a link to another directory takes its path, while the fixture's
  // drive stays as it was built.
  std::filesystem::rename(folder.path(), moved);
  std::filesystem::create_directory(elsewhere);
  std::filesystem::create_symlink(elsewhere, folder.path());
  EXPECT_EQ(CreateWith("LINEAR.PCX", "x"), DosError::kNone);
  EXPECT_EQ(drive.Rename("A.DAT", "C.DAT"), DosError::kNone);
  EXPECT_EQ(drive.Delete("B.DAT"), DosError::kNone);
  EXPECT_EQ(ReadAll("C.DAT"), "a");
  // The drive holds on to the folder itself and not to its path, so the new file arrives in the
  // moved folder.
  EXPECT_EQ(test::ReadText(moved / "LINEAR.PCX"), "x");
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  EXPECT_EQ(drive.Listing(), (Pairs{{"C.DAT", "C.DAT"}, {"LINEAR.PCX", "LINEAR.PCX"}}));
  // Undone in this order because the link must be off the path before the folder can move back.
  // The fixture then finds its folder where it expects it.
  std::filesystem::remove(folder.path());
  std::filesystem::remove(elsewhere);
  std::filesystem::rename(moved, folder.path());
}

// The file at the target's name the moment it is replaced is the one identified: a file that
// took the name after the check, or its going, leaves the folder as it was.
TEST_F(DosDriveTest, ReplaceChecksTheTargetAtTheMomentOfTheRename) {
  const std::filesystem::path picture = folder.path() / "messung 1.pcx";
  const auto other_takes_the_name = [&] {
    // Written under another name and then renamed over the picture, so that a different file takes
    // the name in one step.
    folder.Write("other", "other picture");
    std::filesystem::rename(folder.path() / "other", picture);
  };
  const struct {
    const char* what;
    std::function<void()> change;
    // Tells whether a file is expected under the name afterwards; it is false just for the case
    // where the picture went and nothing came in its place.
    bool other_left;
  } cases[] = {
      {"another file took the name", other_takes_the_name, true},
      {"the file went", [&] { std::filesystem::remove(picture); }, false},
      // A file made after another was removed often gets the removed one's inode number.
      {"another file was made under the name",
       [&] {
         std::filesystem::remove(picture);
         folder.Write("messung 1.pcx", "other picture");
       },
       true},
  };
  for (const auto& [what, change, other_left] : cases) {
    folder.Write("messung 1.pcx", "one");
    const auto one = drive.Identify("MESSUN~1.PCX");
    ASSERT_TRUE(one) << what;
    folder.Write("NEW.$$$", "new");
    // The change runs inside Replace, after the target has been checked, which a test could not
    // time from outside.
    test::FaultsOf(drive).BeforeReplace(change);
    EXPECT_EQ(drive.Replace("NEW.$$$", *one), DosError::kFileNotFound) << what;
    // The new contents must be back under their own name, since a failed replace may not lose
    // them.
    EXPECT_EQ(folder.Read("NEW.$$$"), "new") << what;
    EXPECT_EQ(folder.Exists("messung 1.pcx"), other_left) << what;
    if (other_left) {
      EXPECT_EQ(folder.Read("messung 1.pcx"), "other picture") << what;
    }
    // The hook is taken off before the next round, and before the locals its function refers to go
    // out of scope; the drive outlives them.
    test::FaultsOf(drive).BeforeReplace(nullptr);
  }
}

// The companions are read-only files of the drive: no host file is made, written, renamed or
// removed under their names, whatever the folder holds.
TEST_F(DosDriveTest, CompanionNamesAreReadOnlyFiles) {
  drive.ShowCompanions(true);
  // HANDBUCH.EXE has a host file behind it and INFOBILD.EXE has none, so the refusals are tried in
  // both situations.
  folder.Write("HANDBUCH.EXE", "host file");
  folder.Write("A.DAT", "a");
  int handle = -1;
  EXPECT_EQ(drive.Create("INFOBILD.EXE", handle), DosError::kAccessDenied);
  EXPECT_EQ(drive.Create("handbuch.exe", handle), DosError::kAccessDenied);
  // CreateNew reports a taken name, as it does for any other file, where Create reports denied
  // access.
  EXPECT_EQ(drive.CreateNew("INFOBILD.EXE", handle), DosError::kFileExists);
  EXPECT_EQ(drive.Open("HANDBUCH.EXE", DosAccess::kWrite, handle), DosError::kAccessDenied);
  EXPECT_EQ(drive.Open("HANDBUCH.EXE", DosAccess::kReadWrite, handle), DosError::kAccessDenied);
  EXPECT_EQ(drive.Rename("A.DAT", "INFOBILD.EXE"), DosError::kAccessDenied);
  EXPECT_EQ(drive.Rename("A.DAT", "HANDBUCH.EXE"), DosError::kAccessDenied);
  EXPECT_EQ(drive.Rename("HANDBUCH.EXE", "B.DAT"), DosError::kAccessDenied);
  EXPECT_EQ(drive.Delete("HANDBUCH.EXE"), DosError::kAccessDenied);
  EXPECT_EQ(folder.Read("HANDBUCH.EXE"), "host file");
  EXPECT_EQ(folder.Read("A.DAT"), "a");
  // A refused call must not leave an empty file behind.
  EXPECT_FALSE(folder.Exists("INFOBILD.EXE"));
  // Without the companions the names are ordinary ones.
  drive.ShowCompanions(false);
  EXPECT_EQ(CreateWith("INFOBILD.EXE", "i"), DosError::kNone);
  EXPECT_EQ(folder.Read("INFOBILD.EXE"), "i");
}

// Where the folder takes no new file, a writable file of one link is emptied and written in
// place, as before; one with a second link is still never written. The child runs without the
// right to ignore permissions (root becomes nobody).
TEST_F(DosDriveTest, AFolderWithoutWriteAccessStillRewritesItsOwnFiles) {
  { std::ofstream(outside) << "victim"; }
  folder.Write("TABELLE.TMP", "old table");
  // FILELIST.TMP is the outside file under a second name, the one that must not be written.
  ASSERT_EQ(link(outside.c_str(), (folder.path() / "FILELIST.TMP").c_str()), 0);
  for (const char* name : {"TABELLE.TMP", "FILELIST.TMP"}) {
    // Everyone may write to these files, so that nobody, who does not own them, can still rewrite
    // them.
    ASSERT_EQ(chmod((folder.path() / name).c_str(), 0666), 0);
  }
  // Without write permission on the folder no name can be added, removed or replaced, which leaves
  // rewriting in place as the one way.
  ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
  // The group has to be given up first, as setgid would be refused once the user is no longer
  // root. A run without root needs no change.
  InChild([] { return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0); },
          [&] {
            // Built after the rights are dropped, so the drive does all its work as the restricted
            // user.
            hw::DosDrive locked(folder.path());
            int handle = -1;
            if (locked.Create("NEW.DAT", handle) != DosError::kAccessDenied) return 1;
            if (locked.Create("FILELIST.TMP", handle) != DosError::kAccessDenied) return 2;
            if (locked.Create("TABELLE.TMP", handle) != DosError::kNone) return 3;
            size_t count = 0;
            if (locked.Write(handle, Bytes("1 2 3"), count) != DosError::kNone) return 4;
            if (locked.Close(handle) != DosError::kNone) return 5;
            if (test::ReadText(folder.path() / "TABELLE.TMP") != "1 2 3") return 6;
            // The link count shows that FILELIST.TMP still belongs to the outside file and was not
            // swapped for a new one.
            return test::ReadText(outside) == "victim" && StatOf(outside).st_nlink == 2 ? 0 : 7;
          });
  // Runs also when the child was skipped or failed, since those return from InChild only. The
  // folder has to be writable again for its files to be removed.
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
}

}  // namespace
