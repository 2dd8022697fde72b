#include "front/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "hw/dos_drive.h"
#include "hw/host_file_read.h"

namespace front {
namespace {

// Far more than any picture the program writes.
constexpr uint64_t kMostSampleBytes = 64 << 20;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsRegularFile(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  // is_regular_file follows links, so the second test is what keeps a link to a regular file out.
  return entry.is_regular_file(error) && !entry.is_symlink(error);
}

// The sample charts, the start picture and the photos of charts the import takes in.
bool IsPicture(const std::filesystem::path& name) {
  const std::string extension = Lower(name.extension().string());
  return extension == ".pcx" || extension == ".jpg" ||
         Lower(name.filename().string()) == "grafmess.pic";
}

}  // namespace

std::optional<std::filesystem::path> UserDataFolder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // An unset, empty or relative value falls through to HOME.
  if (data_home != nullptr && std::filesystem::path(data_home).is_absolute()) {
    return std::filesystem::path(data_home) / "grafmess";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return std::nullopt;
  return std::filesystem::path(home) / ".local" / "share" / "grafmess";
}

std::filesystem::path InstalledDataFolder() {
  std::error_code error;
  // The link leads to the real executable, so the data is found even when the program was started
  // through a symbolic link.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path bin = executable.parent_path();
  const std::filesystem::path installed = bin.parent_path() / "share" / "grafmess";
  if (std::filesystem::is_directory(installed, error)) return installed;
  // This path is returned without a test that it exists.
  return bin / "samples";
}

bool HoldsStartPicture(const std::filesystem::path& folder) {
  std::error_code error;
  // A folder that cannot be opened gives an empty loop and so counts as holding no start picture.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (Lower(entry.path().filename().string()) == "grafmess.pic" && IsRegularFile(entry)) {
      return true;
    }
  }
  return false;
}

bool SeedFolder(const std::filesystem::path& folder, const std::filesystem::path& data,
                std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  if (code || !std::filesystem::is_directory(folder, code)) {
    error = "cannot create " + folder.string();
    return false;
  }
  if (HoldsStartPicture(folder)) return true;
  // Into the folder as the program's own writes go: each sample whole or not at all, and
  // whatever the person has under its name (a file, a folder, a link) is kept.
  hw::DosDrive drive(folder);
  for (const auto& entry : std::filesystem::directory_iterator(data, code)) {
    if (!IsRegularFile(entry) || !IsPicture(entry.path().filename())) continue;
    const std::string name = entry.path().filename().string();
    std::vector<uint8_t> bytes;
    hw::PreparedFile file;
    int error_number = 0;
    // A copy keeps the sample's permissions: a read-only sample stays one, as DOS sees it.
    struct stat sample {};
    const bool copied = hw::host::ReadRegularFile(AT_FDCWD, entry.path().string(), kMostSampleBytes,
                                                  hw::host::Links::kRefuse, bytes, error_number,
                                                  &sample) == hw::host::ReadOutcome::kRead &&
                        drive.Prepare(bytes, file, sample.st_mode & 0777) == 0;
    const hw::PutOutcome put = copied
                                   ? drive.CommitAs(file, name, hw::Placement::kNew, error_number)
                                   : hw::PutOutcome::kFailed;
    if (put == hw::PutOutcome::kFailed) {
      error = "cannot copy " + name + " into " + folder.string();
      return false;
    }
  }
  return true;
}

}  // namespace front
