// The DOS drive C:\: one host folder seen with 8.3 names in capitals, its files served to the
// DOS program and to the host side. Nothing is ever read or written outside the folder.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hw/dos_faults.h"
#include "hw/pc.h"
#include "hw/unique_fd.h"

namespace hw {

namespace dos {
class Folder;
struct HostFile;
}  // namespace dos

// How a whole file from the host side takes its DOS name.
enum class Placement {
  kNew,      // only while nothing at all holds the name
  kReplace,  // in place of the regular file that holds it, keeping its owner, group and mode
};

enum class PutOutcome { kPut, kNameTaken, kNotAFile, kFailed };

// A whole file on its way into the folder from the host side: its bytes are in a scratch file of
// the held folder, which no listing shows, until DosDrive::Commit gives it a name. Dropped
// uncommitted, it leaves nothing behind.
class PreparedFile {
 public:
  PreparedFile() = default;
  PreparedFile(PreparedFile&& other) noexcept = default;
  PreparedFile& operator=(PreparedFile&& other) noexcept;
  ~PreparedFile() { Abandon(); }

  bool ready() const { return !scratch_.empty(); }
  // Removes the scratch file.
  void Abandon();

 private:
  friend class DosDrive;
  UniqueFd folder_;  // its own hold on the folder, so the drive may go first
  UniqueFd file_;
  std::string scratch_;
};

// Holds the folder's names for this program's processes (an advisory lock on the folder), from
// the choice of a free name to the file's put in place. Programs that do not ask may still take
// a name meanwhile. With `most`, a lock another process holds is waited for that long at most:
// the lock is then busy, and the names are not held.
class NameLock {
 public:
  NameLock(int folder_fd, std::optional<std::chrono::milliseconds> most);
  NameLock(const NameLock&) = delete;
  NameLock& operator=(const NameLock&) = delete;
  ~NameLock();

  bool busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

class DosDrive {
 public:
  explicit DosDrive(std::filesystem::path folder);
  ~DosDrive();

  DosError Open(std::string_view name, DosAccess access, int& handle);
  // Creates the file, or replaces the file of that name by a new, empty one with the old one's
  // owner and permissions, so a second link to it (a file outside the folder) never sees what the
  // program writes. Where the folder takes no new file, a file that no other link shares is
  // emptied in place instead.
  DosError Create(std::string_view name, int& handle);
  // Creates a new file; kFileExists when anything at all holds the name.
  DosError CreateNew(std::string_view name, int& handle);
  DosError Read(int handle, std::span<uint8_t> buffer, size_t& count);
  // On a full disk `count` holds the bytes that were written and the result is kDiskFull.
  DosError Write(int handle, std::span<const uint8_t> bytes, size_t& count);
  DosError Seek(int handle, int64_t offset, int origin, uint32_t& position);
  DosError Close(int handle);
  DosError Delete(std::string_view name);
  // A file put in place of another takes over that file's owner and permissions.
  DosError Rename(std::string_view from, std::string_view to);
  // The host file a DOS name stands for now, and a rename onto that very file: kFileNotFound
  // when it is gone or another file took its place.
  std::optional<DosFileId> Identify(std::string_view name);
  DosError Replace(std::string_view from, const DosFileId& target);
  DosError FindFirst(std::string_view pattern, uint8_t attributes, DosDirEntry& entry);
  DosError FindNext(DosDirEntry& entry);

  // The folder's regular files as DOS sees them: DOS name -> host name, in the byte order of
  // the DOS names; host names that are not valid 8.3 names, or whose DOS name another file
  // holds, get stable aliases ("MESSUN~1.PCX").
  std::vector<std::pair<std::string, std::string>> Listing();
  // The host path of a DOS name, if such a regular file exists.
  std::optional<std::filesystem::path> HostPath(std::string_view dos_name);

  // The host side's whole-file writes: every file that the program's own code (not a DOS
  // program) puts into the folder goes in this way, under the rules DOS's own writes follow.
  // Writes `bytes` into a new scratch file, flushed to the disk; 0 or the errno of what failed
  // (nothing is left). The
  // file gets `permissions` where given (a copy keeps its original's), else it is made as any new
  // file is. It may run on a thread of its own beside the program's use of the drive, one
  // Prepare at a time and without the tests' faults: it reads only the held folder's descriptor.
  int Prepare(std::span<const uint8_t> bytes, PreparedFile& file,
              std::optional<mode_t> permissions = std::nullopt);
  // Gives the prepared file what it takes over from the file that holds `dos_name` now, should
  // it replace that file (its owner, group and permissions), so that what can fail of a put for
  // another reason than the name fails before it; 0 (also where no file holds the name) or the
  // errno.
  int TakeOverFrom(PreparedFile& file, std::string_view dos_name);
  // Puts the prepared file in place under `dos_name` (a new file takes the host name DOS gives
  // it). kNameTaken: with kNew, anything holds the name; kNotAFile: a folder, link or device
  // holds it, which is never replaced; kFailed with the errno. Only kPut uses up `file`.
  PutOutcome Commit(PreparedFile& file, std::string_view dos_name, Placement placement,
                    int& error_number);
  // The same under a host name of the folder as it is (for files whose host names are kept as
  // they come: the samples, a browser tab's uploads); kFailed for a name with a path in it.
  PutOutcome CommitAs(PreparedFile& file, const std::string& host_name, Placement placement,
                      int& error_number);
  // Removes the regular file of that host name (never a folder or link); 0 or the errno.
  int RemoveAs(const std::string& host_name);
  // What holds a DOS name now, as Commit would find it.
  enum class Holder { kNothing, kFile, kOther };
  Holder HolderOf(std::string_view dos_name);
  // The first of BASE.EXT, BASE~1.EXT, BASE~2.EXT, ... that nothing holds (the base cut so that
  // the name keeps to eight characters); `extension` with its dot.
  std::string FreeName(std::string_view base, std::string_view extension);
  NameLock LockNames(std::optional<std::chrono::milliseconds> most = std::nullopt) const;

  const std::filesystem::path& folder() const { return folder_; }
  // Whether C:\ holds the built-in companion programs (read-only files that DIR and the
  // directory search find, and that the command interpreter runs).
  void ShowCompanions(bool show) { companions_ = show; }
  bool companions() const { return companions_; }

 private:
  friend void InstallFaults(DosDrive& drive, std::unique_ptr<DriveFaults> faults);
  friend DriveFaults* InstalledFaults(DosDrive& drive);
  struct OpenFile;
  // The faults a test put in the way, if any.
  bool CreationFails();
  std::optional<uint64_t> WriteBudget() const;
  void Wrote(uint64_t bytes);
  void BeforePut();
  std::optional<int> FreeHandle() const;
  DosError Adopt(const std::string& host_name, int flags, int& handle);
  DosError Register(int fd, const std::string& host_name, int& handle);
  DosError PutNewFile(const std::string& host_name, const dos::HostFile* replaced, int& handle);
  DosError EmptyInPlace(const std::string& host_name, int& handle);
  DosError RenameOnto(const std::string& source, uint64_t source_inode, const std::string& target,
                      const dos::HostFile* replaced, const DosFileId* expected = nullptr);
  // The host name a DOS name stands for now (the existing file's, or a new file's): "" when no
  // file may get it.
  std::string HostNameFor(std::string_view dos_name, std::optional<dos::HostFile>& existing);
  PutOutcome PutUnder(PreparedFile& file, const std::function<std::string()>& name_now,
                      Placement placement, int& error_number);
  // The host name of a file made under a DOS name no file holds; "" when a listed file holds that
  // host name under another DOS name (an alias it kept). Looks in the listing as the call's Find
  // read it.
  std::string NewHostName(std::string_view dos_name);
  // A name of a built-in companion program, while C:\ shows them: a read-only file.
  bool IsCompanion(std::string_view name) const;
  // The regular files (and companions) whose DOS names match, and the bytes the disk still
  // takes: what DIR lists.
  friend class CommandInterpreter;
  std::vector<dos::HostFile> Matching(std::string_view pattern);
  unsigned long long FreeBytes();
  std::filesystem::path folder_;
  std::unique_ptr<dos::Folder> listing_;
  std::map<int, std::unique_ptr<OpenFile>> files_;
  struct Search;
  std::unique_ptr<Search> search_;
  bool companions_ = false;
  bool left_scratch_removed_ = false;  // what dead runs left, looked for at the first Prepare
  std::unique_ptr<DriveFaults> faults_;
};

// Whether `name` is a valid DOS file name (8.3, valid characters, no path, drive or device).
bool IsValidDosName(std::string_view name);

}  // namespace hw
