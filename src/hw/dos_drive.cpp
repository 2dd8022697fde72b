#include "hw/dos_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <thread>

#include "hw/companion.h"
#include "hw/dos_folder.h"
#include "hw/dos_names.h"
#include "hw/host_file_write.h"

namespace hw {
namespace {

// DOS's default FILES=20, of which handles 0..4 are the standard devices.
constexpr int kFirstHandle = 5;
constexpr int kHandleLimit = 20;

// Whether something other than a regular file stands at `name` (a link, folder, device, pipe).
bool OccupiedByNonRegular(int dir_fd, const std::string& name) {
  struct stat info {};
  return fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode);
}

// Opens a regular file and nothing else: links are not followed, and a pipe or device that
// appears in its place is opened without blocking and then refused. A file with a second link
// is never opened for writing, since the other link would see the change.
DosError OpenRegular(int dir_fd, const std::string& name, int flags, int& fd) {
  fd = openat(dir_fd, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return dos::ErrorOf(errno, DosError::kAccessDenied);
  struct stat info {};
  const bool writes = (flags & O_ACCMODE) != O_RDONLY;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (writes && info.st_nlink > 1)) {
    close(fd);
    fd = -1;
    return DosError::kAccessDenied;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return DosError::kNone;
}

// The DOS outcome of a host call that gives 0 or an errno.
DosError OutcomeOf(int error_number) {
  return error_number == 0 ? DosError::kNone : dos::ErrorOf(error_number, DosError::kAccessDenied);
}

// The regular file at `name` as a write-back knows it again: device, inode and birth time.
std::optional<DosFileId> IdentityAt(int dir_fd, const std::string& name) {
  DosFileId id{name};
#ifdef STATX_BTIME
  struct statx info {};
  if (statx(dir_fd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME,
            &info) != 0 ||
      !S_ISREG(info.stx_mode)) {
    return std::nullopt;
  }
  id.device = makedev(info.stx_dev_major, info.stx_dev_minor);
  id.inode = info.stx_ino;
  if (info.stx_mask & STATX_BTIME) {
    id.born = info.stx_btime.tv_sec * int64_t{1000000000} + info.stx_btime.tv_nsec;
  }
#else
  struct stat info {};
  if (fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  id.device = info.st_dev;
  id.inode = info.st_ino;
#endif
  return id;
}

bool SameFile(const std::optional<DosFileId>& found, const DosFileId& expected) {
  return found && found->device == expected.device && found->inode == expected.inode &&
         found->born == expected.born;
}

// Puts `source` in the place of `target` only if the file standing there at that moment is
// `expected`: the two names are exchanged in one step, the file that came out is checked, and
// put back when it is another one; otherwise the name `source`, now the old file, is removed.
// 0 or the errno (ENOENT: another file holds the name); nullopt where the file system cannot
// exchange names.
std::optional<int> ExchangeOnto(int dir_fd, const std::string& source, const std::string& target,
                                const DosFileId& expected) {
#ifdef RENAME_EXCHANGE
  if (renameat2(dir_fd, source.c_str(), dir_fd, target.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return std::nullopt;
    return errno;  // gone: file not found
  }
  if (!SameFile(IdentityAt(dir_fd, source), expected)) {
    renameat2(dir_fd, source.c_str(), dir_fd, target.c_str(), RENAME_EXCHANGE);
    return ENOENT;
  }
  unlinkat(dir_fd, source.c_str(), 0);
  return 0;
#else
  (void)dir_fd, (void)source, (void)target, (void)expected;
  return std::nullopt;
#endif
}

// Gives `source` the name `target` only while nothing holds it: link() refuses a name that
// exists, where rename() would replace what holds it. 0, EEXIST, or the errno.
int LinkAsNew(int dir_fd, const std::string& source, const std::string& target) {
  if (linkat(dir_fd, source.c_str(), dir_fd, target.c_str(), 0) == 0) {
    unlinkat(dir_fd, source.c_str(), 0);
    return 0;
  }
  // A file system without hard links (the browser's says EMLINK): the name was free a moment ago.
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS) return errno;
  struct stat now {};
  if (fstatat(dir_fd, target.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return renameat(dir_fd, source.c_str(), dir_fd, target.c_str()) == 0 ? 0 : errno;
}

// Whether a file is flushed to the disk before it takes a name: yes, once it holds data. The
// name would otherwise reach the disk first (file systems allocate data late), and a crash
// could leave the name, perhaps a picture's the person had before, on an empty file. This is the
// one place the folder's writes decide it; a file that DOS creates empty has nothing to lose.
int SettleBeforeNaming(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return errno;
  if (info.st_size == 0) return 0;
  return fsync(fd) == 0 ? 0 : errno;
}

// How old a scratch file of a process that is gone must be before a drive removes it.
constexpr time_t kLeftScratchSeconds = 10 * 60;

// Removes the scratch files that runs which died left in the folder: of another process that is
// gone, not written to for some minutes, and locked by no one (a prepared file keeps a lock on
// its scratch file while it lasts, which a process of another machine or PID namespace holds
// too).
void RemoveLeftScratchFiles(int dir_fd) {
  const int list_fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (list_fd < 0) return;
  DIR* dir = fdopendir(list_fd);
  if (dir == nullptr) {
    close(list_fd);
    return;
  }
  std::vector<std::string> left;
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!host::IsScratchName(name)) continue;
    const std::optional<pid_t> pid = host::ScratchOwner(name);
    if (!pid || *pid == getpid() || kill(*pid, 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    if (fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        now - info.st_mtime < kLeftScratchSeconds) {
      continue;
    }
    left.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : left) {
    const UniqueFd fd(openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {
    }, named{};
    if (!fd || flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || fstat(fd.get(), &opened) != 0 ||
        fstatat(dir_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
      continue;
    }
    unlinkat(dir_fd, name.c_str(), 0);
  }
}

// How a complete file takes a name.
struct Put {
  const dos::HostFile* replaced = nullptr;  // its owner, group and permissions go over
  const DosFileId* expected = nullptr;      // only this very file is replaced
  bool exclusive = false;                   // only while nothing holds the name
};

// The one way a file of the folder takes a name, for DOS's writes and the host side's alike:
// the file, open as `fd` under the name `source`, first takes over what it replaces, is flushed,
// and then takes the name in one step. 0 or the errno.
int PutInPlace(int dir_fd, const std::string& source, int fd, const std::string& target,
               const Put& put) {
  if (put.replaced) {
    const int error_number =
        host::TakeOver(fd, {put.replaced->owner, put.replaced->group, put.replaced->permissions});
    if (error_number != 0) return error_number;
  }
  if (const int error_number = SettleBeforeNaming(fd); error_number != 0) return error_number;
  if (put.exclusive) return LinkAsNew(dir_fd, source, target);
  if (put.expected) {
    if (const std::optional<int> exchanged = ExchangeOnto(dir_fd, source, target, *put.expected)) {
      return *exchanged;
    }
  }
  return renameat(dir_fd, source.c_str(), dir_fd, target.c_str()) == 0 ? 0 : errno;
}

int AccessFlags(DosAccess access) {
  switch (access) {
    case DosAccess::kRead:
      return O_RDONLY;
    case DosAccess::kWrite:
      return O_WRONLY;
    case DosAccess::kReadWrite:
      return O_RDWR;
  }
  return O_RDONLY;
}

}  // namespace

bool IsValidDosName(std::string_view name) {
  return dos::IsValidName(name, false);
}

DosDrive::DosDrive(std::filesystem::path folder)
    : folder_(std::move(folder)), listing_(std::make_unique<dos::Folder>(folder_)) {}

DosDrive::~DosDrive() = default;

void InstallFaults(DosDrive& drive, std::unique_ptr<DriveFaults> faults) {
  drive.faults_ = std::move(faults);
}

DriveFaults* InstalledFaults(DosDrive& drive) {
  return drive.faults_.get();
}

bool DosDrive::CreationFails() {
  return faults_ && faults_->FailCreate();
}

std::optional<uint64_t> DosDrive::WriteBudget() const {
  return faults_ ? faults_->WriteBudget() : std::nullopt;
}

void DosDrive::Wrote(uint64_t bytes) {
  if (faults_) faults_->Wrote(bytes);
}

void DosDrive::BeforePut() {
  if (faults_) faults_->BeforePut();
}

DosError DosDrive::Open(std::string_view name, DosAccess access, int& handle) {
  if (!IsValidDosName(name)) return DosError::kInvalidName;
  if (IsCompanion(name) && access != DosAccess::kRead) return DosError::kAccessDenied;
  const auto file = listing_->Find(name);
  if (!file) return DosError::kFileNotFound;
  if (file->read_only && access != DosAccess::kRead) return DosError::kAccessDenied;
  return Adopt(file->host_name, AccessFlags(access), handle);
}

DosError DosDrive::Create(std::string_view name, int& handle) {
  if (!IsValidDosName(name)) return DosError::kInvalidName;
  if (CreationFails()) return DosError::kAccessDenied;
  if (IsCompanion(name)) return DosError::kAccessDenied;
  // A file that already holds the name is replaced, so no second file of that name appears.
  const auto existing = listing_->Find(name);
  if (existing && existing->read_only) return DosError::kAccessDenied;
  const std::string host_name = existing ? existing->host_name : NewHostName(name);
  if (host_name.empty() || OccupiedByNonRegular(listing_->fd(), host_name)) {
    return DosError::kAccessDenied;
  }
  return PutNewFile(host_name, existing ? &*existing : nullptr, handle);
}

DosError DosDrive::CreateNew(std::string_view name, int& handle) {
  if (!IsValidDosName(name)) return DosError::kInvalidName;
  if (CreationFails()) return DosError::kAccessDenied;
  if (IsCompanion(name) || listing_->Find(name)) return DosError::kFileExists;
  if (!FreeHandle()) return DosError::kTooManyOpenFiles;
  const std::string host_name = dos::HostNameOf(dos::Upper(name));
  const int fd = openat(listing_->fd(), host_name.c_str(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    return errno == EEXIST ? DosError::kFileExists : dos::ErrorOf(errno, DosError::kAccessDenied);
  }
  listing_->Touched(host_name);
  return Register(fd, host_name, handle);
}

// The new file is put in place at once, as DOS empties a file on creation; it is a file of its
// own from the start, so what is written never reaches another link of the old one.
DosError DosDrive::PutNewFile(const std::string& host_name, const dos::HostFile* replaced,
                              int& handle) {
  if (!FreeHandle()) return DosError::kTooManyOpenFiles;
  const int dir_fd = listing_->fd();
  // The new file lives under a scratch name only within this call, until it is renamed to the
  // name it is made for, so no listing ever shows it.
  std::string scratch;
  UniqueFd fd;
  DosError error = OutcomeOf(host::MakeScratchFile(dir_fd, scratch, fd));
  // A folder that takes no new file (no write permission, no inode left) may still let its files
  // be written: one that no other link shares is emptied in place, as DOS does.
  if ((error == DosError::kAccessDenied || error == DosError::kDiskFull) && replaced) {
    return EmptyInPlace(host_name, handle) == DosError::kNone ? DosError::kNone : error;
  }
  if (error != DosError::kNone) return error;
  error = OutcomeOf(PutInPlace(dir_fd, scratch, fd.get(), host_name, {.replaced = replaced}));
  if (error != DosError::kNone) {
    fd.Reset();
    unlinkat(dir_fd, scratch.c_str(), 0);
    return error;
  }
  listing_->Touched(host_name);
  return Register(fd.Release(), host_name, handle);
}

DosError DosDrive::EmptyInPlace(const std::string& host_name, int& handle) {
  int fd = -1;
  const DosError error = OpenRegular(listing_->fd(), host_name, O_RDWR, fd);
  if (error != DosError::kNone) return error;
  if (ftruncate(fd, 0) != 0) {
    const int error_number = errno;
    close(fd);
    return dos::ErrorOf(error_number, DosError::kAccessDenied);
  }
  listing_->Touched(host_name);
  return Register(fd, host_name, handle);
}

std::string DosDrive::NewHostName(std::string_view dos_name) {
  std::string host_name = dos::HostNameOf(dos::Upper(dos_name));
  // A file that kept an alias while this name was taken is not the file of this name.
  if (listing_->Holds(host_name)) host_name.clear();
  return host_name;
}

bool DosDrive::IsCompanion(std::string_view name) const {
  return companions_ && FindCompanion(dos::Upper(name)) != nullptr;
}

std::optional<int> DosDrive::FreeHandle() const {
  int free_handle = kFirstHandle;
  while (files_.contains(free_handle)) ++free_handle;
  if (free_handle >= kHandleLimit) return std::nullopt;
  return free_handle;
}

DosError DosDrive::Adopt(const std::string& host_name, int flags, int& handle) {
  if (!FreeHandle()) return DosError::kTooManyOpenFiles;
  int fd = -1;
  const DosError error = OpenRegular(listing_->fd(), host_name, flags, fd);
  if (error != DosError::kNone) return error;
  return Register(fd, host_name, handle);
}

DosError DosDrive::Register(int fd, const std::string& host_name, int& handle) {
  const std::optional<int> free_handle = FreeHandle();
  if (!free_handle) {
    close(fd);
    return DosError::kTooManyOpenFiles;
  }
  auto file = std::make_unique<OpenFile>();
  file->fd.Reset(fd);
  file->host_name = host_name;
  files_[*free_handle] = std::move(file);
  handle = *free_handle;
  return DosError::kNone;
}
DosError DosDrive::Read(int handle, std::span<uint8_t> buffer, size_t& count) {
  count = 0;
  const auto it = files_.find(handle);
  if (it == files_.end()) return DosError::kInvalidHandle;
  while (count < buffer.size()) {
    const ssize_t got = read(it->second->fd.get(), buffer.data() + count, buffer.size() - count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno == EBADF ? DosError::kAccessDenied : DosError::kReadFault;
    if (got == 0) break;
    count += static_cast<size_t>(got);
  }
  return DosError::kNone;
}

DosError DosDrive::Write(int handle, std::span<const uint8_t> bytes, size_t& count) {
  count = 0;
  const auto it = files_.find(handle);
  if (it == files_.end()) return DosError::kInvalidHandle;
  size_t allowed = bytes.size();
  if (const auto budget = WriteBudget()) {
    allowed = static_cast<size_t>(std::min<uint64_t>(allowed, *budget));
  }
  const int error_number = host::WriteAll(it->second->fd.get(), bytes.first(allowed), count);
  DosError error = DosError::kNone;
  if (error_number == EBADF) {
    error = DosError::kAccessDenied;
  } else if (error_number != 0) {
    error = dos::ErrorOf(error_number, DosError::kWriteFault);
  }
  Wrote(count);
  if (error == DosError::kNone && count < bytes.size()) error = DosError::kDiskFull;
  return error;
}

DosError DosDrive::Seek(int handle, int64_t offset, int origin, uint32_t& position) {
  const auto it = files_.find(handle);
  if (it == files_.end()) return DosError::kInvalidHandle;
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) return DosError::kAccessDenied;
  const off_t at = lseek(it->second->fd.get(), static_cast<off_t>(offset), kWhence[origin]);
  if (at < 0) return DosError::kAccessDenied;
  position = static_cast<uint32_t>(at);
  return DosError::kNone;
}

DosError DosDrive::Close(int handle) {
  const auto it = files_.find(handle);
  if (it == files_.end()) return DosError::kInvalidHandle;
  const int result = it->second->fd.Close();
  const int error_number = errno;
  listing_->Touched(it->second->host_name);
  files_.erase(it);
  // Data that could not be written out on close is lost, which DOS reports as a full disk.
  return result == 0 || error_number == EINTR ? DosError::kNone
                                              : dos::ErrorOf(error_number, DosError::kWriteFault);
}

DosError DosDrive::Delete(std::string_view name) {
  if (!IsValidDosName(name)) return DosError::kInvalidName;
  if (IsCompanion(name)) return DosError::kAccessDenied;
  const auto file = listing_->Find(name);
  if (!file) return DosError::kFileNotFound;
  if (file->read_only) return DosError::kAccessDenied;  // DOS keeps read-only files
  const int result = unlinkat(listing_->fd(), file->host_name.c_str(), 0);
  const int error_number = errno;
  listing_->Touched(file->host_name);
  return result == 0 ? DosError::kNone : dos::ErrorOf(error_number, DosError::kAccessDenied);
}

DosError DosDrive::Rename(std::string_view from, std::string_view to) {
  if (!IsValidDosName(from) || !IsValidDosName(to)) return DosError::kInvalidName;
  if (IsCompanion(from) || IsCompanion(to)) return DosError::kAccessDenied;
  const auto source = listing_->Find(from);
  if (!source) return DosError::kFileNotFound;
  const auto target = listing_->Listed(to);
  const std::string target_name = target ? target->host_name : NewHostName(to);
  if (target_name.empty()) return DosError::kAccessDenied;
  if (target_name == source->host_name) return DosError::kNone;
  if (target && target->read_only) return DosError::kAccessDenied;
  return RenameOnto(source->host_name, source->inode, target_name, target ? &*target : nullptr);
}

std::optional<DosFileId> DosDrive::Identify(std::string_view name) {
  if (!IsValidDosName(name)) return std::nullopt;
  const auto file = listing_->Find(name);
  if (!file) return std::nullopt;
  return IdentityAt(listing_->fd(), file->host_name);
}

DosError DosDrive::Replace(std::string_view from, const DosFileId& target) {
  if (!IsValidDosName(from)) return DosError::kInvalidName;
  const auto source = listing_->Find(from);
  if (!source) return DosError::kFileNotFound;
  dos::HostFile file;
  if (!dos::StatAt(listing_->fd(), target.host_name, file) ||
      !SameFile(IdentityAt(listing_->fd(), target.host_name), target)) {
    return DosError::kFileNotFound;
  }
  if (file.read_only) return DosError::kAccessDenied;
  if (target.host_name == source->host_name) return DosError::kNone;
  BeforePut();
  return RenameOnto(source->host_name, source->inode, target.host_name, &file, &target);
}

// The file keeps its inode through the rename: it is opened first, to know that the name still
// stands for the file that was found, and to put it in place as every file of the folder is. With
// `expected`, only that very file is replaced, however late another takes its place.
DosError DosDrive::RenameOnto(const std::string& source, uint64_t source_inode,
                              const std::string& target, const dos::HostFile* replaced,
                              const DosFileId* expected) {
  const int dir_fd = listing_->fd();
  if (OccupiedByNonRegular(dir_fd, target)) return DosError::kAccessDenied;
  UniqueFd fd(openat(dir_fd, source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // A file the user may not read still takes a free name, as DOS renames it: it replaces
  // nothing whose owner it would need, and its data cannot be flushed from here.
  if (!fd && errno == EACCES && !replaced && !expected) {
    const int error_number =
        renameat(dir_fd, source.c_str(), dir_fd, target.c_str()) == 0 ? 0 : errno;
    listing_->Touched(source);
    listing_->Touched(target);
    return OutcomeOf(error_number);
  }
  if (!fd) return dos::ErrorOf(errno, DosError::kAccessDenied);
  struct stat info {};
  if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_ino != source_inode) {
    return DosError::kAccessDenied;
  }
  const int error_number =
      PutInPlace(dir_fd, source, fd.get(), target, {.replaced = replaced, .expected = expected});
  listing_->Touched(source);
  listing_->Touched(target);
  return OutcomeOf(error_number);
}

std::vector<std::pair<std::string, std::string>> DosDrive::Listing() {
  std::vector<std::pair<std::string, std::string>> listing;
  for (const dos::HostFile& file : listing_->Files()) {
    listing.emplace_back(file.dos_name, file.host_name);
  }
  return listing;
}

std::optional<std::filesystem::path> DosDrive::HostPath(std::string_view dos_name) {
  if (!IsValidDosName(dos_name)) return std::nullopt;
  const auto file = listing_->Find(dos_name);
  if (!file) return std::nullopt;
  return folder_ / file->host_name;
}

}  // namespace hw

namespace hw {

PreparedFile& PreparedFile::operator=(PreparedFile&& other) noexcept {
  if (this != &other) {
    Abandon();
    folder_ = std::move(other.folder_);
    file_ = std::move(other.file_);
    scratch_ = std::move(other.scratch_);
  }
  return *this;
}

void PreparedFile::Abandon() {
  file_.Reset();
  if (!scratch_.empty()) unlinkat(folder_.get(), scratch_.c_str(), 0);
  scratch_.clear();
  folder_.Reset();
}

NameLock::NameLock(int folder_fd, std::optional<std::chrono::milliseconds> most) : fd_(folder_fd) {
  constexpr auto kLookAgain = std::chrono::milliseconds(10);
  const auto until = std::chrono::steady_clock::now() + most.value_or(std::chrono::milliseconds(0));
  // Where the file system takes no locks, the names are free for all.
  while (fd_ >= 0 && flock(fd_, most ? LOCK_EX | LOCK_NB : LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      fd_ = -1;
    } else if (std::chrono::steady_clock::now() >= until) {
      fd_ = -1;
      busy_ = true;
    } else {
      std::this_thread::sleep_for(kLookAgain);
    }
  }
}

NameLock::~NameLock() {
  if (fd_ >= 0) flock(fd_, LOCK_UN);
}

NameLock DosDrive::LockNames(std::optional<std::chrono::milliseconds> most) const {
  return NameLock(listing_->fd(), most);
}

int DosDrive::Prepare(std::span<const uint8_t> bytes, PreparedFile& file,
                      std::optional<mode_t> permissions) {
  file.Abandon();
  if (listing_->fd() < 0) return ENOENT;
  if (CreationFails()) return EACCES;
  PreparedFile made;
  // The same hold on the folder, which a folder that may not be read takes too.
  made.folder_.Reset(fcntl(listing_->fd(), F_DUPFD_CLOEXEC, 0));
  if (!made.folder_) return errno;
  if (const int error_number = host::MakeScratchFile(made.folder_.get(), made.scratch_, made.file_);
      error_number != 0) {
    made.scratch_.clear();
    return error_number;
  }
  // Locked while it lasts, so that no drive takes it for one a dead run left.
  flock(made.file_.get(), LOCK_SH | LOCK_NB);
  if (!left_scratch_removed_) {
    left_scratch_removed_ = true;
    RemoveLeftScratchFiles(made.folder_.get());
  }
  size_t allowed = bytes.size();
  if (const auto budget = WriteBudget()) {
    allowed = static_cast<size_t>(std::min<uint64_t>(allowed, *budget));
  }
  size_t written = 0;
  int error_number = host::WriteAll(made.file_.get(), bytes.first(allowed), written);
  Wrote(written);
  if (error_number == 0 && written < bytes.size()) error_number = ENOSPC;
  if (error_number == 0 && permissions && fchmod(made.file_.get(), *permissions) != 0) {
    error_number = errno;
  }
  // Flushed now, the put's own flush has nothing left to fail on.
  if (error_number == 0) error_number = SettleBeforeNaming(made.file_.get());
  if (error_number != 0) return error_number;  // `made` removes its scratch file
  file = std::move(made);
  return 0;
}

std::string DosDrive::HostNameFor(std::string_view dos_name,
                                  std::optional<dos::HostFile>& existing) {
  existing = listing_->Find(dos_name);
  return existing ? existing->host_name : NewHostName(dos_name);
}

int DosDrive::TakeOverFrom(PreparedFile& file, std::string_view dos_name) {
  if (!file.ready()) return EINVAL;
  if (!IsValidDosName(dos_name)) return 0;
  const std::optional<dos::HostFile> existing = listing_->Find(dos_name);
  if (!existing) return 0;
  return host::TakeOver(file.file_.get(),
                        {existing->owner, existing->group, existing->permissions});
}

int DosDrive::RemoveAs(const std::string& host_name) {
  if (host_name.empty() || host_name.find('/') != std::string::npos) return EINVAL;
  if (OccupiedByNonRegular(listing_->fd(), host_name)) return EISDIR;
  const int result = unlinkat(listing_->fd(), host_name.c_str(), 0);
  const int error_number = result == 0 ? 0 : errno;
  listing_->Touched(host_name);
  return error_number;
}

DosDrive::Holder DosDrive::HolderOf(std::string_view dos_name) {
  if (!IsValidDosName(dos_name)) return Holder::kOther;
  std::optional<dos::HostFile> existing;
  const std::string host_name = HostNameFor(dos_name, existing);
  if (existing) return Holder::kFile;
  // A file that kept an alias holds the host name this name would get.
  if (host_name.empty()) return Holder::kFile;
  struct stat info {};
  if (fstatat(listing_->fd(), host_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return Holder::kNothing;
  }
  return S_ISREG(info.st_mode) ? Holder::kFile : Holder::kOther;
}

PutOutcome DosDrive::Commit(PreparedFile& file, std::string_view dos_name, Placement placement,
                            int& error_number) {
  error_number = EINVAL;
  if (!IsValidDosName(dos_name)) return PutOutcome::kFailed;
  return PutUnder(
      file,
      [&] {
        std::optional<dos::HostFile> existing;
        return HostNameFor(dos_name, existing);
      },
      placement, error_number);
}

PutOutcome DosDrive::CommitAs(PreparedFile& file, const std::string& host_name, Placement placement,
                              int& error_number) {
  error_number = EINVAL;
  if (host_name.empty() || host_name == "." || host_name == ".." ||
      host_name.find_first_of(std::string_view("/\0", 2)) != std::string::npos ||
      host::IsScratchName(host_name)) {
    return PutOutcome::kFailed;
  }
  return PutUnder(
      file, [&] { return host_name; }, placement, error_number);
}

PutOutcome DosDrive::PutUnder(PreparedFile& file, const std::function<std::string()>& name_now,
                              Placement placement, int& error_number) {
  error_number = 0;
  if (!file.ready()) {
    error_number = EINVAL;
    return PutOutcome::kFailed;
  }
  const int dir_fd = listing_->fd();
  // A replacement looks again once when the name changed hands between its look and its put.
  for (int look = 0;; ++look) {
    const std::string host_name = name_now();
    if (host_name.empty()) return PutOutcome::kNameTaken;
    if (OccupiedByNonRegular(dir_fd, host_name)) return PutOutcome::kNotAFile;
    dos::HostFile existing;
    const bool exists = dos::StatAt(dir_fd, host_name, existing);
    if (exists && placement == Placement::kNew) return PutOutcome::kNameTaken;
    // The file found is the one replaced: one that took the name since is left alone.
    std::optional<DosFileId> expected;
    if (exists) expected = IdentityAt(dir_fd, host_name);
    Put put;
    if (expected) {
      put.replaced = &existing;
      put.expected = &*expected;
    } else {
      put.exclusive = true;
    }
    BeforePut();
    error_number = PutInPlace(dir_fd, file.scratch_, file.file_.get(), host_name, put);
    listing_->Touched(host_name);
    if (error_number == 0) break;
    const bool changed_hands =
        (put.exclusive && error_number == EEXIST) || (put.expected && error_number == ENOENT);
    if (!changed_hands) return PutOutcome::kFailed;
    error_number = 0;
    if (placement == Placement::kNew || look == 1) {
      return OccupiedByNonRegular(dir_fd, host_name) ? PutOutcome::kNotAFile
                                                     : PutOutcome::kNameTaken;
    }
  }
  // The scratch name went with the put; what is left is to close the file.
  file.scratch_.clear();
  file.Abandon();
  return PutOutcome::kPut;
}

std::string DosDrive::FreeName(std::string_view base, std::string_view extension) {
  constexpr size_t kBaseChars = 8;
  const std::string upper = dos::Upper(base);
  std::string name = upper + std::string(extension);
  for (unsigned n = 1; HolderOf(name) != Holder::kNothing; ++n) {
    const std::string number = "~" + std::to_string(n);
    name = upper.substr(0, kBaseChars - number.size()) + number + std::string(extension);
  }
  return name;
}

}  // namespace hw
